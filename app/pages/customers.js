/* Customers and their running accounts. totalBuy, due and lastBuy are moved by
   sales and collections and may be overwritten by hand; nothing recomputes them. */

const CUSTOMER_TYPES = ['পাইকার', 'খুচরা', 'হোটেল', 'রেস্টুরেন্ট'];

function renderCustomers(el) {
  setActions(addButton('customerForm', '+ ক্রেতা যোগ'));
  el.innerHTML = table(records('customers'), [
    ['নাম', (c) => actionButton('printLedger', esc(c.name), 'namelink', c), 'strong'],
    ['ফোন', (c) => esc(c.phone), 'mono teal'],
    ['ধরণ', (c) => esc(c.type)],
    ['মোট কেনা', (c) => money(c.totalBuy)],
    ['বাকি', (c) => money(c.due), dueClass],
    ['শেষ কেনা', (c) => fmtDate(c.lastBuy)],
    ['অ্যাকশন', (c) => actionButton('paymentForm', 'আদায়', 'secondary', c) + ' ' +
      rowButtons('customerForm', 'customers', c)],
  ]) + collectionsCard();
}

// Every collection of dues, newest first, under the buyer's name of now.
function collectionsCard() {
  const names = new Map(records('customers').map((c) => [c.id, c.name]));
  return '<div class="card collections" style="margin-top:10px"><h3>বাকি আদায়</h3>' + tableBelowFirstScreen(records('payments'), [
    ['তারিখ', (p) => fmtDate(p.date)],
    ['ক্রেতা', (p) => esc(names.has(p.customerId) ? names.get(p.customerId) : CUSTOMER_MISSING), 'strong'],
    ['পরিমাণ', (p) => money(p.amount), 'teal'],
    ['অ্যাকশন', (p) => cancelAction('paymentCancel', p)],
  ], (p) => (isCancelled(p) ? 'cancelled' : '')) + '</div>';
}

// A collection typed by mistake is cancelled, not deleted: the buyer owes the amount again.
function paymentCancel(id) {
  return confirmedChange('এই আদায় বাতিল করবেন?', () => {
    const payment = records('payments').find((p) => p.id === id);
    if (!payment || isCancelled(payment)) throw new Error('এই আদায় আগেই বাতিল হয়েছে');
    const customer = records('customers').find((c) => c.id === payment.customerId);
    if (customer) replaceRecord('customers', customer, { ...customer, due: num(customer.due) + num(payment.amount) });
    replaceRecord('payments', payment, { ...payment, cancelled: today() });
  });
}

function customerForm(id) {
  recordDialog({
    list: 'customers', prefix: 'C', id, named: true, titles: ['নতুন ক্রেতা', 'ক্রেতা সম্পাদনা'], missing: CUSTOMER_MISSING,
    defaults: () => ({ name: '', phone: '', type: 'পাইকার', totalBuy: 0, due: 0, lastBuy: today() }),
    inputs: [
      recordInput('নাম', 'name'),
      recordInput('ফোন', 'phone'),
      recordInput('ধরণ', 'type', CUSTOMER_TYPES),
      recordInput('মোট কেনা', 'totalBuy', 'number'),
      recordInput('বাকি', 'due', 'number'),
      recordInput('শেষ কেনা', 'lastBuy', 'date'),
    ],
  });
}

// A collection of dues, written the way the specified dialog writes: a save no copy takes
// keeps it in memory.
function paymentForm(id) {
  paymentDialog({
    title: 'বাকি আদায়', list: 'customers', id, missing: CUSTOMER_MISSING,
    notice: (customer) => `${esc(customer.name)} — বর্তমান বাকি ${money(customer.due)}`,
    amount: ['আদায়ের পরিমাণ', (customer) => customer.due],
    pay: (current, amount, form) => {
      current.due = num(current.due) - amount;
      state.payments.unshift({ id: uid('PAY'), customerId: current.id, date: form.get('date'), amount });
    },
  });
}
