/* Ledgers: every sale and every collection of one customer, or every purchase from and
   payment to one supplier, with the running balance, printed like the invoice. The
   stored `due` is a running figure that may also have been set by hand, so the first
   line carries whatever the records do not explain, and the last balance always equals
   the stored due. The lines' texts are markup, escaped here. Takes the farm it works on;
   never reads `state`, the document, storage or the clock. */

// Sales (purchases) before collections (payments) on the same day, cancellations last;
// stored order after that.
const LEDGER_SALE = 0;

const LEDGER_COLLECTION = 1;

const LEDGER_CANCEL = 2;

// A cancelled sale or collection keeps its own line and gets a second one on the day it
// was cancelled that takes back what the first put in. `charge` is what the line adds to
// the account (a sale, a purchase), `paid` what was paid, `change` what it does to the due.
function ledgerEntriesOf(farm, customer) {
  const entries = [];
  for (const s of recordsOf(farm, 'sales')) {
    if (s.customerId !== customer.id) continue;
    const sold = num(s.total), paid = num(s.paid), due = num(s.due);
    entries.push({ kind: LEDGER_SALE, date: s.date, text: 'চালান ' + esc(s.invoice) + ' — ' + esc(s.fish) + ', ' + kg(s.qty), charge: sold, paid, change: due });
    if (isCancelled(s)) {
      entries.push({ kind: LEDGER_CANCEL, date: s.cancelled, text: 'চালান ' + esc(s.invoice) + ' বাতিল — ' + esc(s.cancelReason),
        charge: -sold, paid: -paid, change: -due });
    }
  }
  for (const p of recordsOf(farm, 'payments')) {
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
function supplierLedgerEntriesOf(farm, supplier) {
  const entries = [];
  for (const e of recordsOf(farm, 'expenses')) {
    if (!boughtFrom(e, supplier)) continue;
    const bought = num(e.amount), paid = Object.hasOwn(e, 'paid') ? num(e.paid) : bought;
    entries.push({ kind: LEDGER_SALE, date: e.date, text: esc(e.title), charge: bought, paid, change: bought - paid, owing: bought - paid });
    if (isCancelled(e)) {
      entries.push({ kind: LEDGER_CANCEL, date: e.cancelDate, text: esc(e.title) + ' বাতিল', charge: -bought, paid: -paid, change: paid - bought });
    }
  }
  for (const p of recordsOf(farm, 'supplierPayments')) {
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
