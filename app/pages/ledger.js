/* The ledgers printed: a customer's or a supplier's lines (logic/ledger.js) with the
   running balance, in a document of their own like the invoice. */

function ledgerRow(date, text, charge, paid, balance, owing) {
  const amount = (value) => (value === null ? '' : money(value));
  return `<tr><td class="d">${date}</td><td>${text}</td><td class="n">${amount(charge)}</td><td class="n">${amount(paid)}</td>` +
    (owing === undefined ? '' : `<td class="n">${amount(owing)}</td>`) + `<td class="n">${money(balance)}</td></tr>`;
}

// heads: the amount columns (a fourth, before the balance, shows what each purchase left
// owing); totals: the labels of the three totals under the table.
function ledgerDocumentOf({ name, about, entries, due, heads, totals }) {
  const owing = heads.length === 4;
  let balance = due - entries.reduce((total, e) => total + e.change, 0);
  const rows = [ledgerRow('', 'পূর্বের জের', null, null, balance, owing ? null : undefined)];
  for (const e of entries) {
    balance += e.change;
    rows.push(ledgerRow(fmtDate(e.date), e.text, e.charge, e.paid, balance, owing ? e.owing ?? null : undefined));
  }
  const totalRows = [sum(entries, (e) => e.charge), sum(entries, (e) => e.paid), due]
    .map((value, i) => `<tr><th>${totals[i]}</th><td class="n">${money(value)}</td></tr>`).join('');
  const title = 'খতিয়ান — ' + esc(name);
  return printableDocument(title,
    `<h3>${title}</h3><p>${about}</p>` +
    '<button type="button" onclick="window.print()">প্রিন্ট</button>' +
    `<table><thead><tr><th>তারিখ</th><th>বিবরণ</th>${heads.map((h) => `<th>${h}</th>`).join('')}</tr></thead>` +
    `<tbody>${rows.join('')}</tbody></table><table class="totals">${totalRows}</table>`,
    '.n,.d{white-space:nowrap}.n{text-align:right}.totals{width:auto;margin:14px 0 0 auto}button{margin-bottom:12px}' +
    '@media print{button{display:none}}');
}

function ledgerDocument(customer) {
  return ledgerDocumentOf({
    name: customer.name, about: `${esc(customer.phone)} • ${esc(customer.type)}`,
    entries: ledgerEntriesOf(state, customer), due: num(customer.due),
    heads: ['বিক্রয়', 'পরিশোধ', 'বাকি'], totals: ['মোট বিক্রয়', 'মোট পরিশোধ', 'বর্তমান বাকি'],
  });
}

function supplierLedgerDocument(supplier) {
  return ledgerDocumentOf({
    name: supplier.name, about: [supplier.phone, supplier.address].filter((t) => textOf(t).trim()).map(esc).join(' • '),
    entries: supplierLedgerEntriesOf(state, supplier), due: num(supplier.due),
    heads: ['ক্রয়', 'পরিশোধ', 'বকেয়া', 'দেনা'], totals: ['মোট ক্রয়', 'মোট পরিশোধ', 'বর্তমান দেনা'],
  });
}

function printLedger(id) {
  const customer = records('customers').find((c) => c.id === id);
  if (customer) openPrintable(ledgerDocument(customer));
}

function printSupplierLedger(id) {
  const supplier = records('suppliers').find((s) => s.id === id);
  if (supplier) openPrintable(supplierLedgerDocument(supplier));
}
