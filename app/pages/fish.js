/* Fish in stock by species. The name is the key by which sales find the stock
   they lower and by which the reports group sales. */

function renderFish(el) {
  setActions(addButton('fishForm', '+ মাছ স্টক'));
  el.innerHTML = cards(records('fish'), (f) => `<div class="stock-card">
    <div class="info-line"><b>${esc(f.name)}</b><span class="tag ok">স্টক</span></div>
    <div class="big">${kg(f.kg)}</div>
    <div class="small">গড় ওজন ${esc(f.avgWeight)} কেজি • দাম ${money(f.price)}/কেজি</div>
    <div class="small" style="color:var(--amber);margin-top:4px">${esc(f.pond)}</div>
    ${actionRow(rowButtons('fishForm', 'fish', f))}
  </div>`);
}

function fishForm(id) {
  recordDialog({
    list: 'fish', prefix: 'F', id, named: true, titles: ['মাছ স্টক যোগ', 'মাছ স্টক সম্পাদনা'],
    defaults: () => ({ name: '', kg: 0, avgWeight: 1, price: 0, pond: '' }),
    inputs: [
      recordInput('মাছের নাম', 'name'),
      recordInput('মজুত কেজি', 'kg', 'number'),
      recordInput('গড় ওজন কেজি', 'avgWeight', 'number'),
      recordInput('বিক্রয় দর/কেজি', 'price', 'number'),
      recordInput('পুকুর', 'pond', 'text', true, pondNames),
    ],
  });
}
