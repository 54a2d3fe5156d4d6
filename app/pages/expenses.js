/* The expense book, with totals per category in order of first occurrence,
   newest entry first. The reports show the same totals. */

const EXPENSE_CATEGORIES = ['খাদ্য', 'পোনা ক্রয়', 'ঔষধ/চুন', 'লেবার', 'বিদ্যুৎ/ডিজেল', 'পুকুর লিজ', 'অন্যান্য'];

// [[category, total], ...] grouped by the exact category text.
function expenseTotals(expenses = counted('expenses')) {
  const totals = new Map();
  for (const e of expenses) totals.set(e.category, (totals.get(e.category) || 0) + num(e.amount));
  return [...totals];
}

function renderExpenses(el) {
  setActions(addButton('expenseForm', '+ খরচ যোগ'));
  const categoryCards = expenseTotals()
    .map(([category, total]) => stat(esc(category), money(total), 'মোট খরচ', 'var(--red)')).join('');
  el.innerHTML = `<div class="grid g3">${categoryCards}</div><div style="margin-top:10px">` + table(records('expenses'), [
    ['তারিখ', (e) => fmtDate(e.date)],
    ['ক্যাটাগরি', (e) => esc(e.category)],
    ['বিবরণ', (e) => esc(e.title), 'strong'],
    ['পরিমাণ', (e) => money(e.amount), 'red'],
    ['নোট', (e) => esc(e.note)],
    ['অ্যাকশন', (e) => (cancellablePurchase(e) ? cancelAction('purchaseCancel', e) : rowButtons('expenseForm', 'expenses', e))],
  ], (e) => (isCancelled(e) ? 'cancelled expense-struck' : '')) + '</div>';
}

function expenseForm(id) {
  recordDialog({
    list: 'expenses', prefix: 'E', id, titles: ['খরচ যোগ', 'খরচ সম্পাদনা'],
    defaults: () => ({ date: today(), category: 'খাদ্য', title: '', amount: 0, note: '' }),
    inputs: [
      recordInput('তারিখ', 'date', 'date'),
      recordInput('ক্যাটাগরি', 'category', EXPENSE_CATEGORIES),
      recordInput('বিবরণ', 'title', 'text', true),
      recordInput('পরিমাণ', 'amount', 'number'),
      recordInput('নোট', 'note', 'text', true),
    ],
  });
}
