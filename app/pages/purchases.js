/* Buying stock: bags of feed or pieces of fry bought from a supplier. One dialog raises
   the stock and writes the expense, so the books never show stock that cost nothing.
   What is not paid in cash is owed to the supplier (suppliers.js). */

// config: the list and record (and the error when it is gone), the dialog's title and notice, the quantity and price
// inputs with the price's default, the party (supplier or hatchery) with its default,
// `stock(record, quantity, price, party)` that gives the moved copy of the record, and `expense(record,
// quantity, party)` with the expense's category, title and note.
function purchaseDialog({ list, id, missing, title, notice, quantity, price, party, stock, expense }) {
  const record = records(list).find((r) => r.id === id);
  if (!record) return;
  modal(title,
    `<div class="notice full">${notice(record)}</div>` +
    field('তারিখ', 'date', today(), 'date') +
    field(quantity, 'quantity', 0, 'number') +
    field(price.label, 'price', price.value(record), 'number') +
    field(party.label, 'party', party.value(record), 'text', 'full', { suggestions: partyNames() }) +
    field('নগদ পরিশোধ', 'paid', '', 'number', '', { optional: true }),
    (form) => {
      // Another window may have changed or removed the record since the dialog opened.
      const now = records(list).find((r) => r.id === id);
      if (!now) throw new Error(missing);
      const [count, each, who] = [num(form.get('quantity')), num(form.get('price')), form.get('party')];
      if (count <= 0 || each < 0) throw new Error('সঠিক পরিমাণ দিন');
      const amount = twoDecimals(count * each);
      const moved = stock(now, count, each, who);
      finiteFigures(count, each, amount, moved);
      const credit = buyOnCredit(who, amount, form.get('paid'));
      replaceRecord(list, now, moved);
      prependRecord('expenses', {
        id: uid('E'), date: form.get('date'), ...expense(now, count, who), amount, ...credit.keys,
        stocked: { list, id, quantity: count, unpaid: credit.unpaid },
      });
      return credit.also;
    });
}


// The stock key a purchase raises in each list.
const STOCK_KEYS = { feed: 'bags', fry: 'qty' };

// A purchase typed by mistake is cancelled, not deleted: the stock it raised goes down
// again (refused when the store no longer holds it), the dealer is owed its unpaid part no
// more, and the expense stays in the book, marked, counted nowhere.
function purchaseCancel(id) {
  return confirmedChange('এই ক্রয় বাতিল করবেন? স্টক ও দেনা ফিরে যাবে।', () => {
    const expense = records('expenses').find((e) => e.id === id);
    if (!expense) throw new Error('তথ্য পাওয়া যায়নি');
    if (isCancelled(expense)) throw new Error('এই ক্রয় আগেই বাতিল হয়েছে');
    const { list, id: stockId, quantity, unpaid } = expense.stocked;
    const key = STOCK_KEYS[list];
    const stock = key && records(list).find((r) => r.id === stockId);
    if (!stock || num(stock[key]) < num(quantity)) throw new Error('স্টক পর্যাপ্ত নয় — ক্রয় বাতিল করা যাবে না');
    replaceRecord(list, stock, { ...stock, [key]: twoDecimals(num(stock[key]) - num(quantity)) });
    const supplier = num(unpaid) > 0 && records('suppliers').find((s) => s.id === expense.supplierId);
    if (supplier) replaceRecord('suppliers', supplier, { ...supplier, due: twoDecimals(num(supplier.due) - num(unpaid)) });
    replaceRecord('expenses', expense, { ...expense, cancelled: true, cancelDate: today() });
  });
}

// Purchases that remember what they stocked are corrected by their cancel alone.
function cancellablePurchase(expense) {
  return isPlainObject(expense.stocked);
}

function purchaseButton(form, record) {
  return actionButton(form, 'ক্রয়', 'secondary', record) + ' ';
}

function feedPurchaseForm(id) {
  purchaseDialog({
    list: 'feed', id, missing: 'খাদ্য পাওয়া যায়নি', title: 'খাদ্য ক্রয়',
    notice: (f) => `${esc(f.name)} — ${localeNumber(f.bags)} বস্তা`,
    quantity: 'বস্তা',
    price: { label: 'দাম/বস্তা', value: (f) => f.buyPrice },
    party: { label: 'সরবরাহকারী', value: () => '' },
    stock: (f, bags, price) => ({ ...f, bags: twoDecimals(num(f.bags) + bags), buyPrice: averagePrice(f.bags, f.buyPrice, bags, price) }),
    expense: (f, bags, supplier) => ({
      category: 'খাদ্য', title: FEED_PURCHASE + textOf(f.name) + ' (' + localeNumber(bags) + ' বস্তা)', note: supplier,
    }),
  });
}

function fryPurchaseForm(id) {
  purchaseDialog({
    list: 'fry', id, missing: 'সঠিক পরিমাণ দিন', title: 'পোনা ক্রয়',
    notice: (f) => `${esc(f.name)} — ${pcs(f.qty)}`,
    quantity: 'পরিমাণ (পিস)',
    price: { label: 'দাম/পিস', value: (f) => f.price },
    party: { label: 'হ্যাচারি', value: (f) => f.hatchery },
    stock: (f, pieces, price, hatchery) => ({ ...f, qty: num(f.qty) + pieces, price: averagePrice(f.qty, f.price, pieces, price), hatchery }),
    expense: (f, pieces, hatchery) => ({
      category: 'পোনা ক্রয়', title: FRY_PURCHASE + textOf(f.name) + ' (' + localeNumber(pieces) + ' পিস)', note: hatchery,
    }),
  });
}
