/* Ledgers: every sale and every collection of one customer, or every purchase from and
   payment to one supplier, with the running balance, printed like the invoice. The
   stored `due` is a running figure that may also have been set by hand, so the first
   line carries whatever the records do not explain, and the last balance always equals
   the stored due. */

// Sales (purchases) before collections (payments) on the same day, cancellations last;
// stored order after that.
const LEDGER_SALE = 0;
const LEDGER_COLLECTION = 1;
const LEDGER_CANCEL = 2;

// A cancelled sale or collection keeps its own line and gets a second one on the day it
// was cancelled that takes back what the first put in. `charge` is what the line adds to
// the account (a sale, a purchase), `paid` what was paid, `change` what it does to the due.
function ledgerEntries(customer) {
  const entries = [];
  for (const s of records('sales')) {
    if (s.customerId !== customer.id) continue;
    const sold = num(s.total), paid = num(s.paid), due = num(s.due);
    entries.push({ kind: LEDGER_SALE, date: s.date, text: 'চালান ' + esc(s.invoice) + ' — ' + esc(s.fish) + ', ' + kg(s.qty), charge: sold, paid, change: due });
    if (isCancelled(s)) {
      entries.push({ kind: LEDGER_CANCEL, date: s.cancelled, text: 'চালান ' + esc(s.invoice) + ' বাতিল — ' + esc(s.cancelReason),
        charge: -sold, paid: -paid, change: -due });
    }
  }
  for (const p of records('payments')) {
    if (p.customerId !== customer.id) continue;
    entries.push(...paymentEntries(p, 'বাকি আদায়', p.cancelled));
  }
  return byLedgerDay(entries);
}

// A payment's line, and a second one that takes it back when it was cancelled on that day.
function paymentEntries(payment, text, cancelledOn, detail = '') {
  const amount = num(payment.amount);
  const entries = [{ kind: LEDGER_COLLECTION, date: payment.date, text: text + detail, charge: null, paid: amount, change: -amount }];
  if (isCancelled(payment)) entries.push({ kind: LEDGER_CANCEL, date: cancelledOn, text: text + ' বাতিল', charge: null, paid: -amount, change: amount });
  return entries;
}

function byLedgerDay(entries) {
  const byDay = (a, b) => (textOf(a.date) < textOf(b.date) ? -1 : textOf(a.date) > textOf(b.date) ? 1 : a.kind - b.kind);
  return entries.sort(byDay);
}

// A supplier's purchases on credit or in cash, and the farm's payments to it. Purchases
// made from it before it became a supplier carry its name only, and no `paid`: they were
// paid in full, so they add to what was bought and leave the balance as it is.
function supplierLedgerEntries(supplier) {
  const entries = [];
  for (const e of records('expenses')) {
    if (!boughtFrom(e, supplier)) continue;
    const bought = num(e.amount), paid = Object.hasOwn(e, 'paid') ? num(e.paid) : bought;
    entries.push({ kind: LEDGER_SALE, date: e.date, text: esc(e.title), charge: bought, paid, change: bought - paid, owing: bought - paid });
    if (isCancelled(e)) {
      entries.push({ kind: LEDGER_CANCEL, date: e.cancelDate, text: esc(e.title) + ' বাতিল', charge: -bought, paid: -paid, change: paid - bought });
    }
  }
  for (const p of records('supplierPayments')) {
    if (p.supplierId !== supplier.id) continue;
    const note = textOf(p.note).trim() ? ' — ' + esc(p.note) : '';
    // A restored file may mark the cancel with its day instead.
    const cancelledOn = p.cancelDate ?? (isDayText(p.cancelled) ? p.cancelled : '');
    entries.push(...paymentEntries(p, 'সরবরাহকারীকে পরিশোধ', cancelledOn, note));
  }
  return byLedgerDay(entries);
}

function boughtFrom(expense, supplier) {
  if (expense.supplierId !== undefined) return expense.supplierId === supplier.id;
  return isPurchase(expense) && sameName(expense.note, supplier.name);
}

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
    entries: ledgerEntries(customer), due: num(customer.due),
    heads: ['বিক্রয়', 'পরিশোধ', 'বাকি'], totals: ['মোট বিক্রয়', 'মোট পরিশোধ', 'বর্তমান বাকি'],
  });
}

function supplierLedgerDocument(supplier) {
  return ledgerDocumentOf({
    name: supplier.name, about: [supplier.phone, supplier.address].filter((t) => textOf(t).trim()).map(esc).join(' • '),
    entries: supplierLedgerEntries(supplier), due: num(supplier.due),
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
