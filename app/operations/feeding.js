/* The feeding log. Each entry takes its kilograms out of the chosen feed's bags;
   entries are never edited, and deleting one gives nothing back. */

function renderFeeding(el) {
  setActions(addButton('feedingForm', '+ প্রয়োগ যোগ') +
    '<button type="button" class="secondary" data-form="dailyFeedingForm">+ দৈনিক খাদ্য</button>');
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
  return Math.max(0, twoDecimals(left));
}

// A feed's price per kilogram, from its price and weight per bag; 0 with no weight.
function feedingCost(feed, quantity) {
  const perBag = num(feed.kgPerBag);
  return perBag > 0 ? twoDecimals(quantity * num(feed.buyPrice) / perBag) : 0;
}

function feedingEntry(date, pond, feed, quantity, time, worker, cost) {
  return { id: uid('FG'), date, pond, feed, kg: quantity, time, worker, cost };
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
      state.feeding.unshift(feedingEntry(form.get('date'), form.get('pond'), form.get('feed'), quantity,
        form.get('time'), form.get('worker'), num(form.get('cost'))));
    });
}

// The kilograms of each pond's most recent feeding: the first entry of the log that
// names it. One pass, which ends as soon as every pond has been seen.
function latestFeedingKg(pondNames) {
  const latest = new Map();
  const wanted = new Set(pondNames);
  for (const entry of state.feeding) {
    if (latest.size === wanted.size) break;
    if (isPlainObject(entry) && wanted.has(entry.pond) && !latest.has(entry.pond)) latest.set(entry.pond, num(entry.kg));
  }
  return latest;
}

// A day's feeding on one sheet, as it is kept on paper: one line per pond, one feed,
// one worker. Each pond fed becomes the entry the single dialog would store.
function dailyFeedingForm() {
  const ponds = records('ponds').map((p) => p.name);
  if (!ponds.length) {
    toast('আগে পুকুর যোগ করুন', true);
    return;
  }
  const feeds = records('feed').map((f) => f.name);
  const latest = latestFeedingKg(ponds);
  modal('দৈনিক খাদ্য প্রয়োগ',
    field('তারিখ', 'date', today(), 'date') +
    selectField('খাদ্য', 'feed', feeds, feeds[0]) +
    field('সময়', 'time', 'সকাল ৮টা') +
    field('কর্মচারী', 'worker', '') +
    ponds.map((name, i) => field(esc(name), 'pondKg' + i, latest.get(name) ?? 0, 'number')).join('') +
    '<div class="notice full" id="dailyFeedingTotal"></div>',
    (form) => {
      const quantities = ponds.map((_, i) => num(form.get('pondKg' + i)));
      const total = sum(quantities, (q) => q);
      const feed = records('feed').find((f) => f.name === form.get('feed'));
      if (!feed) throw new Error('খাদ্য পাওয়া যায়নি');
      if (quantities.some((q) => q < 0) || !quantities.some((q) => q > 0)) throw new Error('সঠিক পরিমাণ দিন');
      if (total > num(feed.bags) * num(feed.kgPerBag)) throw new Error('খাদ্য স্টক পর্যাপ্ত নয়');
      const entries = [];
      ponds.forEach((pond, i) => {
        if (quantities[i] <= 0) return;
        entries.push(feedingEntry(form.get('date'), pond, form.get('feed'), quantities[i],
          form.get('time'), form.get('worker'), feedingCost(feed, quantities[i])));
      });
      feed.bags = bagsAfterFeeding(feed, total);
      state.feeding.unshift(...entries);
    });
  // The grid is this dialog's own: its listeners leave with it.
  const grid = byId('modalBody').firstElementChild;
  grid.addEventListener('input', showDailyFeedingTotal);
  grid.addEventListener('change', showDailyFeedingTotal);
  showDailyFeedingTotal();
}

// "মোট: " with the kilograms and their cost, as the owner types or picks another feed.
function showDailyFeedingTotal() {
  const form = byId('modalForm');
  const feed = records('feed').find((f) => f.name === form.elements.feed.value);
  let total = 0;
  let cost = 0;
  for (const input of form.querySelectorAll('[name^="pondKg"]')) {
    const quantity = num(input.value);
    total += quantity;
    if (feed && quantity > 0) cost += feedingCost(feed, quantity);
  }
  byId('dailyFeedingTotal').textContent = 'মোট: ' + kg(total) + ' • ' + money(twoDecimals(cost));
}
