/* Fry (fingerlings) in stock by species. */

function renderFry(el) {
  setActions(addButton('fryForm', '+ পোনা স্টক'));
  el.innerHTML = table(records('fry'), [
    ['প্রজাতি', (f) => esc(f.name), 'strong'],
    ['পরিমাণ', (f) => pcs(f.qty)],
    ['সাইজ', (f) => esc(f.size)],
    ['দাম/পিস', (f) => money(f.price)],
    ['হ্যাচারি', (f) => esc(f.hatchery)],
    ['অ্যাকশন', (f) => purchaseButton('fryPurchaseForm', f) + rowButtons('fryForm', 'fry', f)],
  ]);
}

function fryForm(id) {
  recordDialog({
    list: 'fry', prefix: 'FR', id, named: true, titles: ['পোনা স্টক যোগ', 'পোনা সম্পাদনা'],
    defaults: () => ({ name: '', qty: 0, size: '', price: 0, hatchery: '' }),
    inputs: [
      recordInput('প্রজাতি', 'name'),
      recordInput('পরিমাণ (পিস)', 'qty', 'number'),
      recordInput('সাইজ', 'size'),
      recordInput('দাম/পিস', 'price', 'number'),
      recordInput('হ্যাচারি', 'hatchery', 'text', true),
    ],
  });
}
