/* The feeding log. Each entry takes its kilograms out of the chosen feed's bags;
   entries are never edited, and deleting one gives nothing back. A mistaken entry is
   cancelled instead: it stays in the log, gives its feed back and counts nowhere. */

function renderFeeding(el) {
  setActions(addButton('feedingForm', '+ প্রয়োগ যোগ') +
    actionButton('dailyFeedingForm', '+ দৈনিক খাদ্য'));
  el.innerHTML = table(records('feeding'), [
    ['তারিখ', (f) => fmtDate(f.date)],
    ['পুকুর', (f) => esc(f.pond)],
    ['খাদ্য', (f) => esc(f.feed), 'teal'],
    ['পরিমাণ', (f) => kg(f.kg), 'strong'],
    ['সময়', (f) => esc(f.time)],
    ['কর্মচারী', (f) => esc(f.worker)],
    ['খরচ', (f) => money(f.cost), 'amber'],
    ['অ্যাকশন', (f) => (isFeedingCancelled(f) ? '<span class="tag cancelled-tag">বাতিল</span>'
      : deleteButton('feeding', f) + ' ' +
        actionButton('feedingCancel', 'বাতিল', 'secondary', f))],
  ], (f) => (isFeedingCancelled(f) ? 'cancelled feeding-struck' : ''));
}

// The feeding entries that count in every figure.
function countedFeeding() {
  return records('feeding').filter((f) => !isFeedingCancelled(f));
}

// The kilograms go back to the feed of that name (the first record), as bags to two
// decimals; a feed no longer in stock, or without a weight per bag, gets nothing.
function feedingCancel(id) {
  return confirmedChange('এই খাদ্য প্রয়োগ বাতিল করবেন? খাদ্য স্টকে ফেরত যাবে।', () => {
    const entry = records('feeding').find((f) => f.id === id);
    // Cancelled meanwhile in another window: said, and nothing changes.
    if (!entry || isFeedingCancelled(entry)) throw new Error('এই খাদ্য প্রয়োগ আগেই বাতিল হয়েছে');
    const feed = recordNamed('feed', entry.feed);
    const perBag = feed ? num(feed.kgPerBag) : 0;
    if (perBag) replaceRecord('feed', feed, { ...feed, bags: twoDecimals(num(feed.bags) + num(entry.kg) / perBag) });
    replaceRecord('feeding', entry, { ...entry, cancelled: true });
  });
}



function feedingEntry(date, pond, feed, quantity, time, worker, cost) {
  return { id: uid('FG'), date, pond, feed, kg: quantity, time, worker, cost };
}

function feedingForm() {
  const ponds = pondNames();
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
      const feed = recordNamed('feed', form.get('feed'));
      if (!feed) throw new Error('খাদ্য পাওয়া যায়নি');
      if (quantity > num(feed.bags) * num(feed.kgPerBag)) throw new Error('খাদ্য স্টক পর্যাপ্ত নয়');
      finiteFigures(bagsAfterFeeding(feed, quantity), num(form.get('cost')));
      feed.bags = bagsAfterFeeding(feed, quantity);
      state.feeding.unshift(feedingEntry(form.get('date'), form.get('pond'), form.get('feed'), quantity,
        form.get('time'), form.get('worker'), num(form.get('cost'))));
    });
  const grid = byId('modalBody').firstElementChild;
  for (const kind of ['input', 'change']) grid.addEventListener(kind, showFeedingCostHint);
  showFeedingCostHint();
}

// Under the cost, typed by hand as ever, what the kilograms of the chosen feed cost at its
// price; nothing for a feed with no price or no weight per bag.
function showFeedingCostHint() {
  const form = byId('modalForm');
  const feed = recordNamed('feed', form.elements.feed.value);
  const cost = form.elements.cost.closest('.field');
  let hint = cost.querySelector('.cost-hint');
  if (!feed || !(num(feed.buyPrice) > 0) || !(num(feed.kgPerBag) > 0)) {
    hint?.remove();
    return;
  }
  if (!hint) {
    hint = document.createElement('div');
    hint.className = 'field-note cost-hint';
    cost.append(hint);
  }
  hint.textContent = 'হিসাবমতো: ' + money(feedingCost(feed, num(form.elements.kg.value)));
}

// Each pond's most recent feeding that counts: the first such entry of the log that
// names it. One pass, which ends as soon as every pond has been seen.
function latestFeedings(names) {
  const latest = new Map();
  const wanted = new Set(names.map(nameKey));
  for (const entry of state.feeding) {
    if (latest.size === wanted.size) break;
    if (!isPlainObject(entry) || isFeedingCancelled(entry)) continue;
    const pond = nameKey(entry.pond);
    if (wanted.has(pond) && !latest.has(pond)) latest.set(pond, entry);
  }
  return latest;
}

// A day's feeding on one sheet, as it is kept on paper: one line per pond, each with
// its feed (the one it was last given, or the sheet's), one worker. Each pond fed
// becomes the entry the single dialog would store.
function dailyFeedingForm() {
  // New ponds go to the front of their list: the sheet reads them in the order they were made.
  const pondList = records('ponds').reverse();
  const ponds = pondList.map((p) => p.name);
  const { crops } = productionCrops();
  const rations = pondRations(crops);
  const rationOf = (i) => rations.get(pondList[i].id);
  // A pond with no running crop is not fed by default: an emptied pond fed its last
  // kilograms every day would put feed into no crop.
  const idle = idlePondsOf(state, crops);
  const isIdle = (i) => idle.has(pondList[i].id);
  const opening = (i) => (isIdle(i) ? 0 : num(latest.get(nameKey(ponds[i]))?.kg));
  const noteOf = (i) => (rationOf(i) ? 'প্রস্তাব: ' + kg(rationOf(i).kg) : isIdle(i) ? 'চলতি চাষ নেই' : '');
  if (!ponds.length) {
    toast('আগে পুকুর যোগ করুন', true);
    return;
  }
  const feeds = records('feed').map((f) => f.name);
  const latest = latestFeedings(ponds);
  const rowFeed = (name) => {
    const last = nameKey(latest.get(nameKey(name))?.feed);
    return feeds.find((f) => nameKey(f) === last) ?? feeds[0];
  };
  modal('দৈনিক খাদ্য প্রয়োগ',
    '<div class="full sheet-head formgrid">' +
    field('তারিখ', 'date', today(), 'date') +
    selectField('খাদ্য', 'feed', feeds, feeds[0]) +
    field('সময়', 'time', 'সকাল ৮টা') +
    field('কর্মচারী', 'worker', latestWorker()) +
    (rations.size || idle.size ? '<div class="full actionrow"><button type="button" class="secondary" id="fillRations">প্রস্তাবমতো পূরণ</button></div>' : '') + '</div>' +
    ponds.map((name, i) => field(esc(name), 'pondKg' + i, opening(i), 'number', '', { note: noteOf(i) }) +
      selectField('খাদ্য — ' + esc(name), 'pondFeed' + i, feeds, rowFeed(name), 'pond-feed')).join('') +
    '<div class="full sheet-foot"><div class="notice full" id="dailyFeedingTotal"></div></div>',
    (form) => {
      const rows = ponds.map((pond, i) => ({ pond, quantity: num(form.get('pondKg' + i)), feedName: form.get('pondFeed' + i) }));
      if (rows.some((r) => r.quantity < 0) || !rows.some((r) => r.quantity > 0)) throw new Error('সঠিক পরিমাণ দিন');
      finiteFigures(...rows.map((r) => r.quantity));
      const fed = rows.filter((r) => r.quantity > 0);
      const byFeed = new Map();
      for (const row of fed) {
        const feed = recordNamed('feed', row.feedName);
        if (!feed) throw new Error('খাদ্য পাওয়া যায়নি');
        row.feed = feed;
        byFeed.set(feed, (byFeed.get(feed) || 0) + row.quantity);
      }
      for (const [feed, total] of byFeed) {
        const held = num(feed.bags) * num(feed.kgPerBag);
        if (total > held) throw new Error(`খাদ্য স্টক পর্যাপ্ত নয় — ${textOf(feed.name)}: দরকার ${kg(total)}, আছে ${kg(held)}`);
      }
      const entries = fed.map((row) => feedingEntry(form.get('date'), row.pond, row.feedName, row.quantity,
        form.get('time'), form.get('worker'), feedingCost(row.feed, row.quantity)));
      for (const [feed, total] of byFeed) replaceRecord('feed', feed, { ...feed, bags: bagsAfterFeeding(feed, total) });
      for (const entry of entries.reverse()) prependRecord('feeding', entry);
    }, { sheet: true });
  // A row's feed follows the sheet's feed until the owner picks one for that row himself.
  ponds.forEach((_, i) => follows('pondFeed' + i, 'feed', (name) => name));
  // The grid is this dialog's own: its listeners leave with it.
  const grid = byId('modalBody').firstElementChild;
  grid.addEventListener('input', showDailyFeedingTotal);
  grid.addEventListener('change', showDailyFeedingTotal);
  // The ration is advice: it fills the sheet only when asked.
  byId('fillRations')?.addEventListener('click', () => {
    ponds.forEach((_, i) => {
      const input = byId('modalForm').elements['pondKg' + i];
      if (rationOf(i)) input.value = String(rationOf(i).kg);
      else if (isIdle(i)) input.value = '0';
    });
    showDailyFeedingTotal();
  });
  showDailyFeedingTotal();
}

// The worker of the latest feeding that counts: the one who fed yesterday feeds today.
// Latest by date; of one day, the first in the log (the newest entered).
function latestWorker() {
  let latest = null;
  for (const f of state.feeding) {
    if (isPlainObject(f) && !isFeedingCancelled(f) && (!latest || textOf(f.date) > textOf(latest.date))) latest = f;
  }
  return latest ? textOf(latest.worker) : '';
}

// "মোট: " with the kilograms and their cost, each row priced from its own feed.
function showDailyFeedingTotal() {
  const form = byId('modalForm');
  const feeds = new Map(records('feed').map((f) => [nameKey(f.name), f]).reverse());
  let total = 0;
  let cost = 0;
  form.querySelectorAll('[name^="pondKg"]').forEach((input, i) => {
    const quantity = num(input.value);
    const feed = feeds.get(nameKey(form.elements['pondFeed' + i]?.value));
    total += quantity;
    if (feed && quantity > 0) cost += feedingCost(feed, quantity);
  });
  byId('dailyFeedingTotal').textContent = 'মোট: ' + kg(total) + ' • ' + money(twoDecimals(cost));
}
