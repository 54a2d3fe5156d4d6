/* Sales: one invoice for one species sold by the kilogram to one customer. A sale
   lowers the fish stock and moves the customer's account; it is never edited. */

// A sale or a collection for a customer that no record bears (any more).
const CUSTOMER_MISSING = 'ক্রেতা পাওয়া যায়নি';

function dueClass(record) {
  return num(record.due) === 0 ? 'lime' : 'amber';
}

function renderSales(el) {
  setActions(addButton('saleForm', '+ নতুন বিক্রয়'));
  el.innerHTML = table(records('sales'), [
    ['চালান', (s) => esc(s.invoice), 'mono teal'],
    ['ক্রেতা', (s) => esc(s.customer)],
    ['তারিখ', (s) => fmtDate(s.date)],
    ['মাছ', (s) => esc(s.fish)],
    ['পরিমাণ', (s) => kg(s.qty)],
    ['দর', (s) => money(s.rate)],
    ['মোট', (s) => money(s.total), 'strong'],
    ['নগদ', (s) => money(s.paid)],
    ['বাকি', (s) => money(s.due), dueClass],
    ['অ্যাকশন', (s) => actionButton('printInvoice', 'প্রিন্ট', 'secondary', s) + ' ' +
      cancelAction('saleCancelForm', s)],
  ], (s) => (isCancelled(s) ? 'cancelled struck' : ''));
}

// The customer a sale belongs to: by id, or, for a sale that carries none, the first by name.
function saleCustomer(sale) {
  const customers = records('customers');
  return customers.find((c) => c.id === sale.customerId) ?? recordNamed('customers', sale.customer);
}

// Cancelling a sale reverses what it did: the kilograms go back to the stock, the
// account loses the total and the due. The sale stays in the list, and its invoice
// number stays used.
function saleCancelForm(id) {
  const sale = records('sales').find((s) => s.id === id);
  if (!sale || isCancelled(sale)) return;
  modal('বিক্রয় বাতিল',
    `<div class="notice full">${esc(sale.invoice)} — ${esc(sale.customer)} — ${money(sale.total)}</div>` +
    field('তারিখ', 'date', today(), 'date') +
    field('কারণ', 'reason', '', 'text', 'full'),
    (form) => {
      // Another window may have cancelled it since the dialog opened.
      const now = records('sales').find((s) => s.id === id);
      if (!now || isCancelled(now)) throw new Error('এই বিক্রয় আগেই বাতিল হয়েছে');
      const stock = recordNamed('fish', now.fish);
      if (stock) replaceRecord('fish', stock, { ...stock, kg: num(stock.kg) + num(now.qty) });
      const customer = saleCustomer(now);
      if (customer) {
        replaceRecord('customers', customer,
          { ...customer, totalBuy: num(customer.totalBuy) - num(now.total), due: num(customer.due) - num(now.due) });
      }
      replaceRecord('sales', now, { ...now, cancelled: form.get('date'), cancelReason: form.get('reason') });
    }, { submit: 'বিক্রয় বাতিল করুন', close: 'ফিরে যান' });
}

// The year is the computer's local one at saving; the count runs on across years.
function nextInvoice() {
  const serial = String(state.sales.length + 98).padStart(3, '0');
  return `SA-${new Date().getFullYear()}-${serial}`;
}

function saleForm() {
  const [customerList, fishList] = [records('customers'), records('fish')];
  if (!customerList.length || !fishList.length) {
    toast('আগে ক্রেতা ও মাছ স্টক যোগ করুন', true);
    return;
  }
  const customers = customerList.map((c) => c.name);
  const fish = fishList.map((f) => f.name);
  modal('নতুন বিক্রয়',
    field('তারিখ', 'date', today(), 'date') +
    selectField('ক্রেতা', 'customer', customers, customers[0]) +
    selectField('মাছ', 'fish', fish, fish[0]) +
    field('পরিমাণ কেজি', 'qty', 0, 'number') +
    field('দর/কেজি', 'rate', fishList[0].price, 'number') +
    field('নগদ/পরিশোধ', 'paid', 0, 'number') +
    '<div class="notice full" id="saleTotal"></div>',
    (form) => {
      const stock = recordNamed('fish', form.get('fish'));
      const qty = num(form.get('qty'));
      const rate = num(form.get('rate'));
      const total = qty * rate;
      const paid = Math.min(total, num(form.get('paid')));
      const due = total - paid;
      if (!stock || qty <= 0) throw new Error('সঠিক পরিমাণ দিন');
      if (qty > num(stock.kg)) throw new Error('মাছের স্টক পর্যাপ্ত নয়');
      const customer = recordNamed('customers', form.get('customer'));
      if (!customer) throw new Error(CUSTOMER_MISSING);
      finiteFigures(total, paid, due, num(stock.kg) - qty, num(customer.totalBuy) + total, num(customer.due) + due);
      const date = form.get('date');
      stock.kg = num(stock.kg) - qty;
      customer.totalBuy = num(customer.totalBuy) + total;
      customer.due = num(customer.due) + due;
      customer.lastBuy = date;
      const invoice = nextInvoice();
      state.sales.unshift({
        id: uid('S'), invoice, date, customerId: customer.id, customer: customer.name, fish: stock.name,
        qty, rate, total, paid, due,
      });
    });
  // The rate follows the fish chosen until the owner types a rate of his own.
  follows('rate', 'fish', (name) => recordNamed('fish', name)?.price);
  const grid = byId('modalBody').firstElementChild;
  // The choice's own listener (above) has set the rate by the time its change reaches the grid.
  for (const kind of ['input', 'change']) grid.addEventListener(kind, showSaleTotal);
  showSaleTotal();
}

// "মোট: " and what stays owed, as the inputs change: the sums the save will store.
function showSaleTotal() {
  const form = byId('modalForm');
  const total = num(form.elements.qty.value) * num(form.elements.rate.value);
  const due = Math.max(0, total - num(form.elements.paid.value));
  byId('saleTotal').textContent = 'মোট: ' + money(total) + ' • বাকি: ' + money(due);
}

function cancelledLine(sale) {
  if (!isCancelled(sale)) return '';
  return `<p class="cancelled-line">বাতিল — ${fmtDate(sale.cancelled)} • ${esc(sale.cancelReason)}</p>`;
}

function invoiceDocument(sale) {
  const rows = [
    ['ক্রেতা', esc(sale.customer)], ['তারিখ', fmtDate(sale.date)], ['মাছ', esc(sale.fish)],
    ['পরিমাণ', kg(sale.qty)], ['দর', money(sale.rate)], ['মোট', money(sale.total)],
    ['পরিশোধ', money(sale.paid)], ['বাকি', money(sale.due)],
  ].map(([head, value]) => `<tr><th>${head}</th><td>${value}</td></tr>`).join('');
  return printableDocument(esc(sale.invoice),
    `<h3>বিক্রয় চালান ${esc(sale.invoice)}</h3>${cancelledLine(sale)}<table>${rows}</table>` + buyerNow(sale),
    '.buyer-now{margin-top:14px;line-height:1.8}.cancelled-line{color:#b00020;font-weight:bold}');
}

// What the buyer owes now, under the invoice: the running account of today, not the
// sale's own due. Left out for a buyer no longer in the books.
function buyerNow(sale) {
  const customer = records('customers').find((c) => c.id === sale.customerId);
  if (!customer) return '';
  return `<div class="buyer-now"><div><b>ক্রেতার ফোন</b> ${esc(customer.phone)}</div>` +
    `<div><b>মোট বাকি (এখন)</b> ${money(customer.due)}</div></div>`;
}

// A document of its own, printed from a new window: the farm's header from the settings
// of now, the body, and a script that prints it once it has loaded.
function printableDocument(title, body, style = '') {
  const s = state.settings;
  return '<!DOCTYPE html><html><head><meta charset="utf-8">' +
    `<title>${title}</title>` +
    '<style>body{font-family:Arial,sans-serif;padding:30px}table{width:100%;border-collapse:collapse}td,th{border:1px solid #ccc;padding:8px}' + style + '</style>' +
    `</head><body><h2>${esc(s.farmName)}</h2><p>${esc(s.address)}<br>${esc(s.phone)}</p><hr>` +
    body + '<script>window.onload=function(){window.print()}<\/script></body></html>';
}

function openPrintable(html) {
  const win = window.open('', '_blank', 'width=700,height=700');
  if (!win) return;
  win.document.write(html);
  win.document.close();
}

function printInvoice(id) {
  const sale = records('sales').find((s) => s.id === id);
  if (!sale) return;
  openPrintable(invoiceDocument(sale));
}
