/* The farm's own debts: feed dealers and hatcheries that sell on credit. A purchase
   paid in part raises the supplier's `due`; a payment lowers it and a cancelled payment
   raises it again. Like a buyer's due, `due` is a running figure that nothing recomputes. */

const SUPPLIER_MISSING = 'সরবরাহকারী পাওয়া যায়নি';

function renderSuppliers(el) {
  setActions(addButton('supplierForm', '+ সরবরাহকারী যোগ'));
  const suppliers = records('suppliers');
  el.innerHTML = `<div class="owed-line">মোট দেনা: <b>${money(sum(suppliers, (s) => s.due))}</b></div>` +
    table(suppliers, [
      ['নাম', (s) => esc(s.name), 'strong'],
      ['ফোন', (s) => esc(s.phone), 'mono teal'],
      ['ঠিকানা', (s) => esc(s.address)],
      ['দেনা', (s) => money(s.due), (s) => (num(s.due) > 0 ? 'amber' : '')],
      ['অ্যাকশন', (s) => actionButton('supplierPaymentForm', 'পরিশোধ', 'secondary', s) + ' ' +
        actionButton('printSupplierLedger', 'খতিয়ান', 'secondary', s) + ' ' +
        editButton('supplierForm', s) + ' ' + actionButton('supplierDelete', 'মুছুন', 'danger', s)],
    ]) + supplierPaymentsCard();
}

// Every payment to a supplier, newest first, under the supplier's name of now.
function supplierPaymentsCard() {
  const names = new Map(records('suppliers').map((s) => [s.id, s.name]));
  return '<div class="card supplier-payments" style="margin-top:10px"><h3>পরিশোধের তালিকা</h3>' +
    tableBelowFirstScreen(records('supplierPayments'), [
      ['তারিখ', (p) => fmtDate(p.date)],
      ['সরবরাহকারী', (p) => esc(names.has(p.supplierId) ? names.get(p.supplierId) : '—'), 'strong'],
      ['পরিমাণ', (p) => money(p.amount), 'teal'],
      ['নোট', (p) => esc(p.note)],
      ['অ্যাকশন', (p) => cancelAction('supplierPaymentCancel', p)],
    ], (p) => (isCancelled(p) ? 'cancelled' : '')) + '</div>';
}

function supplierForm(id) {
  recordDialog({
    list: 'suppliers', prefix: 'SU', id, titles: ['সরবরাহকারী যোগ', 'সরবরাহকারী সম্পাদনা'],
    defaults: () => ({ name: '', phone: '', address: '', due: 0 }), missing: SUPPLIER_MISSING, undoable: true, named: true,
    inputs: [
      recordInput('নাম', 'name'),
      // A supplier made by a purchase on credit has neither yet; the owner adds them when known.
      { ...recordInput('ফোন', 'phone'), optional: true },
      { ...recordInput('ঠিকানা', 'address', 'text', true), optional: true },
    ],
  });
}

// What the farm still owes keeps its supplier in the books.
function supplierDelete(id) {
  const supplier = records('suppliers').find((s) => s.id === id);
  if (!supplier) return;
  if (num(supplier.due) > 0) {
    toast('দেনা আছে, মুছা যাবে না', true);
    return;
  }
  return confirmedChange('এই তথ্য মুছবেন?', () => {
    // Another window may have bought on credit from it meanwhile.
    const now = records('suppliers').find((s) => s.id === id);
    if (!now) return;
    if (num(now.due) > 0) throw new Error('দেনা আছে, মুছা যাবে না');
    removeRecord('suppliers', now);
  }, 'মুছে ফেলা হয়েছে');
}

function supplierPaymentForm(id) {
  paymentDialog({
    title: 'সরবরাহকারীকে পরিশোধ', list: 'suppliers', id, missing: SUPPLIER_MISSING,
    notice: (supplier) => `${esc(supplier.name)} — ${money(supplier.due)}`,
    amount: ['পরিমাণ', (supplier) => num(supplier.due)],
    extra: field('নোট', 'note', '', 'text', 'full', { optional: true }),
    pay: (now, amount, form) => {
      replaceRecord('suppliers', now, { ...now, due: twoDecimals(num(now.due) - amount) });
      prependRecord('supplierPayments', { id: uid('SP'), supplierId: id, date: form.get('date'), amount, note: form.get('note') });
    },
  });
}

// A payment typed by mistake is cancelled, not deleted: the farm owes the amount again.
// It keeps its line in the ledger, and a second one on the day it was cancelled.
function supplierPaymentCancel(id) {
  return confirmedChange('এই পরিশোধ বাতিল করবেন? দেনা আবার বাড়বে।', () => {
    const payment = records('supplierPayments').find((p) => p.id === id);
    // Cancelled meanwhile in another window: said, and nothing changes.
    if (!payment || isCancelled(payment)) throw new Error('এই পরিশোধ আগেই বাতিল হয়েছে');
    const supplier = records('suppliers').find((s) => s.id === payment.supplierId);
    if (supplier) replaceRecord('suppliers', supplier, { ...supplier, due: twoDecimals(num(supplier.due) + num(payment.amount)) });
    replaceRecord('supplierPayments', payment, { ...payment, cancelled: true, cancelDate: today() });
  });
}

// Names offered under a purchase's party input: the suppliers', then the others that
// earlier purchases were made from.
function partyNames() {
  const bought = records('expenses').filter(isPurchase);
  return [...records('suppliers').map((s) => s.name), ...bought.map((e) => e.note)];
}

// What a purchase owes, on top of what it stocks: refused when the cash paid is below 0
// or above the total; the rest goes on the supplier of that name, made first when there
// is none. Returns the expense's extra keys and the notice's extra line.
function buyOnCredit(party, total, paidText) {
  const paid = textOf(paidText).trim() === '' ? total : num(paidText);
  if (paid < 0 || paid > total) throw new Error('সঠিক পরিমাণ দিন');
  finiteFigures(paid, total - paid);
  if (paid < total && !nameKey(party)) throw new Error('নাম দিন');
  let supplier = recordNamed('suppliers', party);
  let made = false;
  if (!supplier && paid < total) {
    supplier = { id: uid('SU'), name: textOf(party).trim(), phone: '', address: '', due: 0 };
    prependRecord('suppliers', supplier);
    made = true;
  }
  // A farm that never buys from a known supplier writes its purchases as it always did.
  if (!supplier) return { keys: {}, also: '', unpaid: 0 };
  if (paid < total) {
    const owed = { ...supplier, due: twoDecimals(num(supplier.due) + total - paid) };
    finiteFigures(owed.due);
    replaceRecord('suppliers', supplier, owed);
  }
  return { keys: { paid, supplierId: supplier.id }, also: made ? 'নতুন সরবরাহকারী যোগ হয়েছে' : '', unpaid: twoDecimals(total - paid) };
}
