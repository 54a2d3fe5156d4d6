/* A buyer's ledger: every sale and every collection of one customer with the running
   balance, printed like the invoice. The customer's `due` is a running figure that may
   also have been set by hand, so the first line carries whatever the records do not
   explain, and the last balance always equals the stored due. */

// Sales before collections on the same day, cancellations last; stored order after that.
const LEDGER_SALE = 0;
const LEDGER_COLLECTION = 1;
const LEDGER_CANCEL = 2;

// A cancelled sale or collection keeps its own line and gets a second one on the day it
// was cancelled that takes back what the first put in.
function ledgerEntries(customer) {
  const entries = [];
  for (const s of records('sales')) {
    if (s.customerId !== customer.id) continue;
    const sold = num(s.total), paid = num(s.paid), due = num(s.due);
    entries.push({ kind: LEDGER_SALE, date: s.date, text: 'চালান ' + esc(s.invoice) + ' — ' + esc(s.fish) + ', ' + kg(s.qty), sold, paid, change: due });
    if (isCancelled(s)) {
      entries.push({ kind: LEDGER_CANCEL, date: s.cancelled, text: 'চালান ' + esc(s.invoice) + ' বাতিল — ' + esc(s.cancelReason),
        sold: -sold, paid: -paid, change: -due });
    }
  }
  for (const p of records('payments')) {
    if (p.customerId !== customer.id) continue;
    const amount = num(p.amount);
    entries.push({ kind: LEDGER_COLLECTION, date: p.date, text: 'বাকি আদায়', sold: null, paid: amount, change: -amount });
    if (isCancelled(p)) entries.push({ kind: LEDGER_CANCEL, date: p.cancelled, text: 'বাকি আদায় বাতিল', sold: null, paid: -amount, change: amount });
  }
  const byDay = (a, b) => (textOf(a.date) < textOf(b.date) ? -1 : textOf(a.date) > textOf(b.date) ? 1 : a.kind - b.kind);
  return entries.sort(byDay);
}

function ledgerRow(date, text, sold, paid, balance) {
  const amount = (value) => (value === null ? '' : money(value));
  return `<tr><td class="d">${date}</td><td>${text}</td><td class="n">${amount(sold)}</td><td class="n">${amount(paid)}</td>` +
    `<td class="n">${money(balance)}</td></tr>`;
}

function ledgerDocument(customer) {
  const entries = ledgerEntries(customer);
  const due = num(customer.due);
  let balance = due - entries.reduce((total, e) => total + e.change, 0);
  const rows = [ledgerRow('', 'পূর্বের জের', null, null, balance)];
  for (const e of entries) {
    balance += e.change;
    rows.push(ledgerRow(fmtDate(e.date), e.text, e.sold, e.paid, balance));
  }
  const totals = [
    ['মোট বিক্রয়', money(sum(entries, (e) => e.sold))],
    ['মোট পরিশোধ', money(sum(entries, (e) => e.paid))],
    ['বর্তমান বাকি', money(due)],
  ].map(([head, value]) => `<tr><th>${head}</th><td class="n">${value}</td></tr>`).join('');
  const title = 'খতিয়ান — ' + esc(customer.name);
  return printableDocument(title,
    `<h3>${title}</h3><p>${esc(customer.phone)} • ${esc(customer.type)}</p>` +
    '<button type="button" onclick="window.print()">প্রিন্ট</button>' +
    '<table><thead><tr><th>তারিখ</th><th>বিবরণ</th><th>বিক্রয়</th><th>পরিশোধ</th><th>বাকি</th></tr></thead>' +
    `<tbody>${rows.join('')}</tbody></table><table class="totals">${totals}</table>`,
    '.n,.d{white-space:nowrap}.n{text-align:right}.totals{width:auto;margin:14px 0 0 auto}button{margin-bottom:12px}' +
    '@media print{button{display:none}}');
}

function printLedger(id) {
  const customer = records('customers').find((c) => c.id === id);
  if (customer) openPrintable(ledgerDocument(customer));
}
