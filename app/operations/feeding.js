/* The feeding log. Each entry takes its kilograms out of the chosen feed's bags;
   entries are never edited, and deleting one gives nothing back. */

function renderFeeding(el) {
  setActions(addButton('feedingForm', '+ প্রয়োগ যোগ'));
  el.innerHTML = table(records('feeding'), [
    ['তারিখ', (f) => fmtDate(f.date)],
    ['পুকুর', (f) => esc(f.pond)],
    ['খাদ্য', (f) => esc(f.feed), 'teal'],
    ['পরিমাণ', (f) => kg(f.kg), 'strong'],
    ['সময়', (f) => esc(f.time)],
    ['কর্মচারী', (f) => esc(f.worker)],
    ['খরচ', (f) => money(f.cost), 'amber'],
    ['অ্যাকশন', (f) => deleteButton('feeding', f)],
  ]);
}

// Bags left after a feeding, to two decimals and never below 0. With no weight per
// bag there is nothing to convert, and the stock stays as it was.
function bagsAfterFeeding(feed, quantity) {
  const bags = num(feed.bags);
  const perBag = num(feed.kgPerBag);
  const left = perBag ? bags - quantity / perBag : bags;
  return Math.max(0, Math.round(left * 100) / 100);
}

function feedingForm() {
  const ponds = records('ponds').map((p) => p.name);
  const feeds = records('feed').map((f) => f.name);
  modal('খাদ্য প্রয়োগ যোগ',
    field('তারিখ', 'date', today(), 'date') +
    selectField('পুকুর', 'pond', ponds, ponds[0]) +
    selectField('খাদ্য', 'feed', feeds, feeds[0]) +
    field('পরিমাণ কেজি', 'kg', 0, 'number') +
    field('সময়', 'time', 'সকাল ৮টা') +
    field('কর্মচারী', 'worker', '') +
    field('খরচ', 'cost', 0, 'number'),
    (form) => {
      const quantity = num(form.get('kg'));
      const feed = records('feed').find((f) => f.name === form.get('feed'));
      if (!feed) throw new Error('খাদ্য পাওয়া যায়নি');
      if (quantity > num(feed.bags) * num(feed.kgPerBag)) throw new Error('খাদ্য স্টক পর্যাপ্ত নয়');
      feed.bags = bagsAfterFeeding(feed, quantity);
      state.feeding.unshift({
        id: uid('FG'), date: form.get('date'), pond: form.get('pond'), feed: form.get('feed'),
        kg: quantity, time: form.get('time'), worker: form.get('worker'), cost: num(form.get('cost')),
      });
    });
}
