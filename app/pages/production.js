/* Production: fry released into the ponds, sample weighings and harvests, and each
   pond's crop with its standing fish and feed conversion (FCR). Releasing fry takes the
   pieces out of the fry stock; a harvest puts its kilograms into the fish stock, from
   which sales then sell. Deleting either gives back what it moved. Every save of the
   three lists also sets the pond's own fish figure to what its crop now holds. */

const HARVEST_FINAL = ['না', 'হ্যাঁ'];

function renderProduction(el) {
  setActions(addButton('stockingForm', '+ পোনা ছাড়া') +
    actionButton('samplingForm', '+ নমুনা ওজন') +
    actionButton('harvestForm', '+ আহরণ'));
  const crops = allCrops();
  const ponds = records('ponds');
  el.innerHTML = standingLine(ponds.map((p) => crops.get(p.id)?.find((c) => c.end === null)).filter(Boolean)) +
    cards(ponds, (p) => cropCard(p, crops.get(p.id))) +
    productionCard('শেষ হওয়া চাষ', `<div class="ended-crops">${endedCropsTable(crops)}</div>`) +
    productionCard('পোনা ছাড়ার তালিকা', tableBelowFirstScreen(records('stockings'), [
      ['তারিখ', (s) => fmtDate(s.date)],
      ['পুকুর', (s) => esc(s.pond)],
      ['প্রজাতি', (s) => esc(s.species), 'strong'],
      ['সংখ্যা (পিস)', (s) => pcs(s.count)],
      ['গড় ওজন (গ্রাম)', (s) => localeNumber(s.avgWeight)],
      ['অ্যাকশন', (s) => productionDelete('stockingDelete', s), 'actions'],
    ])) +
    productionCard('নমুনা ওজনের তালিকা', tableBelowFirstScreen(records('samplings'), [
      ['তারিখ', (s) => fmtDate(s.date)],
      ['পুকুর', (s) => esc(s.pond)],
      ['প্রজাতি', (s) => esc(s.species), 'strong'],
      ['গড় ওজন (গ্রাম)', (s) => localeNumber(s.avgWeight)],
      ['বেঁচে আছে (%)', (s) => localeNumber(s.survival)],
      ['অ্যাকশন', (s) => productionDelete('samplingDelete', s), 'actions'],
    ])) +
    productionCard('আহরণের তালিকা', tableBelowFirstScreen(records('harvests'), [
      ['তারিখ', (h) => fmtDate(h.date)],
      ['পুকুর', (h) => esc(h.pond)],
      ['মাছ', (h) => esc(h.species), 'strong'],
      ['পরিমাণ কেজি', (h) => kg(h.kg), 'teal'],
      ['পুকুর খালি হলো', (h) => HARVEST_FINAL[isFinalHarvest(h) ? 1 : 0]],
      ['অ্যাকশন', (h) => productionDelete('harvestDelete', h), 'actions'],
    ]));
}

// The ended crops and the three lists lie under the ponds' cards: each is drawn in a
// slice of its own once the cards are on screen.
function productionCard(heading, html) {
  return `<div class="card production-list" style="margin-top:10px"><h3>${heading}</h3>${html}</div>`;
}

function productionDelete(form, record) {
  return actionButton(form, 'মুছুন', 'danger', record);
}

function twoDecimalsText(value) {
  return value === null ? '—' : TWO_DECIMALS.format(value);
}

function perKgText(value) {
  return value === null ? '—' : money(twoDecimals(value));
}

function taka(value) {
  return money(twoDecimals(value));
}

function marginColour(value) {
  return value < 0 ? 'var(--red)' : 'var(--lime)';
}

// The fish in the ponds now and what they would fetch at today's prices.
function standingLine(current) {
  const [weight, value] = [sum(current, (c) => c.standingKg), sum(current, (c) => c.standingValue)];
  return `<div class="standing-line">পুকুরে আনুমানিক মাছ: ${kg(twoDecimals(weight))} • মূল্য ${taka(value)}</div>`;
}

// Today's ration and what it rests on, fish by fish; nothing for a crop without one.
function rationLines(ration) {
  if (!ration) return '';
  return reportLine('আজকের খাদ্য প্রস্তাব', kg(ration.kg)) +
    `<div class="ration-basis muted">${ration.basis.map(rationBasisText).join('<br>')}</div>`;
}

// The pond's current crop: the one without a final harvest.
function cropCard(pond, crops) {
  const crop = crops?.find((c) => c.end === null);
  const lines = crop ? [
    reportLine('শুরু', fmtDate(crop.start)),
    reportLine('দিন', localeNumber(crop.days)),
    reportLine('ছাড়া পোনা', `${pcs(crop.pieces)} • ${kg(twoDecimals(crop.stockedKg))}`),
    reportLine('আনুমানিক মজুত', kg(twoDecimals(crop.standingKg))),
    reportLine('আহরণ', kg(crop.harvestedKg)),
    reportLine('খাদ্য', `${kg(crop.feedKg)} • ${money(crop.feedCost)}`),
    reportLine('FCR', twoDecimalsText(crop.fcr)),
    reportLine('খাদ্য খরচ/কেজি', perKgText(crop.costPerKg)),
    reportLine('শেষ নমুনা', crop.lastSampling ? fmtDate(crop.lastSampling) : 'নেই'),
    rationLines(crop.ration),
    reportLine('পোনা খরচ', taka(crop.fryCost)),
    reportLine('ঔষধ/চুন খরচ', taka(crop.medicineCost)),
    reportLine('সাধারণ খরচের ভাগ', taka(crop.sharedCost)),
    reportLine('মোট খরচ', taka(crop.totalCost)),
    reportLine('উৎপাদন খরচ/কেজি', perKgText(crop.totalCostPerKg)),
    reportLine('আহরণের মূল্য', taka(crop.harvestValue)),
    reportLine('মজুতের আনুমানিক মূল্য', taka(crop.standingValue)),
    reportLine('আনুমানিক লাভ', taka(crop.margin), marginColour(crop.margin)),
  ].join('') : '<div class="empty">চলতি চাষ নেই</div>';
  return `<div class="stock-card crop-card"><div class="info-line"><b>${esc(pond.name)}</b></div>${lines}</div>`;
}

// Two figures of one cell that may stand on two lines when the table is tight, each kept whole.
function twoFigures(a, b) {
  return `<span class="pair">${a} •</span> <span class="pair">${b}</span>`;
}

// Thirteen columns fit a 1366-pixel screen and a portrait page: the headings and the cells
// of two figures may take two lines.
// A pond the list no longer holds is shown by the name its records carry.
function endedCropsTable(crops) {
  const names = new Map(records('ponds').map((p) => [p.id, p.name]).reverse());
  const ended = [];
  for (const [key, list] of crops) {
    for (const crop of list) {
      if (crop.end !== null) ended.push({ pond: names.has(key) ? names.get(key) : key.replace(/^name:/, ''), ...crop });
    }
  }
  ended.sort((a, b) => (a.end < b.end ? 1 : a.end > b.end ? -1 : 0));
  return tableBelowFirstScreen(ended, [
    ['পুকুর', (c) => esc(c.pond), 'strong'],
    ['শুরু', (c) => fmtDate(c.start)],
    ['শেষ', (c) => fmtDate(c.end)],
    ['দিন', (c) => localeNumber(c.days)],
    ['ছাড়া', (c) => twoFigures(pcs(c.pieces), kg(twoDecimals(c.stockedKg))), 'pairs'],
    ['আহরণ', (c) => kg(c.harvestedKg)],
    ['খাদ্য', (c) => twoFigures(kg(c.feedKg), money(c.feedCost)), 'pairs'],
    ['FCR', (c) => twoDecimalsText(c.fcr), 'teal'],
    ['খাদ্য খরচ/কেজি', (c) => perKgText(c.costPerKg)],
    ['মোট খরচ', (c) => taka(c.totalCost)],
    ['খরচ/কেজি', (c) => perKgText(c.totalCostPerKg)],
    ['আহরণের মূল্য', (c) => taka(c.harvestValue)],
    ['লাভ', (c) => taka(c.margin), (c) => (c.margin < 0 ? 'red' : 'lime')],
  ]);
}

function stockingForm() {
  const [ponds, fry] = [pondNames(), records('fry').map((f) => f.name)];
  if (!ponds.length || !fry.length) {
    toast('আগে পুকুর ও পোনা স্টক যোগ করুন', true);
    return;
  }
  const fishNames = records('fish').map((f) => f.name);
  const fishChoices = [...new Set([...fishNames, ...fry])];
  // "রুই পোনা" grows into "রুই": the first fish whose name the fry's contains.
  const grownFish = (fryName) => fishNames.find((name) => nameKey(name) && nameKey(fryName).includes(nameKey(name))) ?? fryName;
  modal('পোনা ছাড়া',
    field('তারিখ', 'date', today(), 'date') +
    selectField('পুকুর', 'pond', ponds, ponds[0]) +
    selectField('প্রজাতি', 'species', fry, fry[0]) +
    selectField('মাছ', 'fish', fishChoices, grownFish(fry[0])) +
    field('সংখ্যা (পিস)', 'count', 0, 'number') +
    field('গড় ওজন (গ্রাম)', 'avgWeight', 0, 'number') +
    field('দাম/পিস', 'price', num(recordNamed('fry', fry[0])?.price), 'number'),
    (form) => {
      const [count, price] = [num(form.get('count')), num(form.get('price'))];
      const pond = pondOfForm(form);
      const stock = recordNamed('fry', form.get('species'));
      if (!stock || count <= 0 || price < 0) throw new Error('সঠিক পরিমাণ দিন');
      finiteFigures(count, price, num(form.get('avgWeight')), count * price);
      if (count > num(stock.qty)) throw new Error('পোনার স্টক পর্যাপ্ত নয়');
      replaceRecord('fry', stock, { ...stock, qty: num(stock.qty) - count });
      addProduction('stockings', {
        id: uid('ST'), date: form.get('date'), ...pond, species: form.get('species'), fish: form.get('fish'),
        count, avgWeight: num(form.get('avgWeight')), price,
      });
    });
  follows('fish', 'species', grownFish);
  follows('price', 'species', (name) => num(recordNamed('fry', name)?.price));
}

// The pond chosen, by its name of today and by its id, which a rename does not change.
// A pond deleted while the dialog was open takes nothing.
function pondOfForm(form) {
  const name = form.get('pond');
  const pond = recordNamed('ponds', name);
  if (!pond) throw new Error(POND_MISSING);
  return { pond: name, pondId: pond.id };
}
const POND_MISSING = 'পুকুর পাওয়া যায়নি';

// The fish of every stocking, then those of the fish stock, each once.
function samplingSpecies() {
  return [...new Set([...records('stockings').map(stockedFish), ...records('fish').map((f) => f.name)])];
}

function samplingForm() {
  const [ponds, species] = [pondNames(), samplingSpecies()];
  if (!ponds.length || !species.length) {
    toast('আগে পুকুর ও পোনা স্টক যোগ করুন', true);
    return;
  }
  modal('নমুনা ওজন',
    field('তারিখ', 'date', today(), 'date') +
    selectField('পুকুর', 'pond', ponds, ponds[0]) +
    selectField('প্রজাতি', 'species', species, species[0]) +
    field('গড় ওজন (গ্রাম)', 'avgWeight', 0, 'number') +
    field('বেঁচে আছে (%)', 'survival', 100, 'number'),
    (form) => {
      const [weight, survival] = [num(form.get('avgWeight')), num(form.get('survival'))];
      const pond = pondOfForm(form);
      if (weight <= 0 || survival <= 0 || survival > 100) throw new Error('সঠিক পরিমাণ দিন');
      finiteFigures(weight);
      addProduction('samplings', {
        id: uid('SM'), date: form.get('date'), ...pond, species: form.get('species'),
        avgWeight: weight, survival,
      });
    });
}

function harvestForm() {
  const [ponds, fish] = [pondNames(), records('fish').map((f) => f.name)];
  if (!ponds.length || !fish.length) {
    toast('আগে পুকুর ও মাছ স্টক যোগ করুন', true);
    return;
  }
  modal('আহরণ',
    field('তারিখ', 'date', today(), 'date') +
    selectField('পুকুর', 'pond', ponds, ponds[0]) +
    selectField('মাছ', 'species', fish, fish[0]) +
    field('পরিমাণ কেজি', 'kg', 0, 'number') +
    field('সংখ্যা (পিস)', 'pieces', 0, 'number') +
    field('দর/কেজি', 'rate', num(recordNamed('fish', fish[0])?.price), 'number') +
    selectField('পুকুর খালি হলো', 'final', HARVEST_FINAL, HARVEST_FINAL[0]),
    (form) => {
      const [quantity, pieces, rate] = [num(form.get('kg')), num(form.get('pieces')), num(form.get('rate'))];
      const pond = pondOfForm(form);
      const stock = recordNamed('fish', form.get('species'));
      if (!stock || quantity <= 0 || pieces < 0 || rate < 0) throw new Error('সঠিক পরিমাণ দিন');
      finiteFigures(quantity, pieces, rate, quantity * rate, num(stock.kg) + quantity);
      replaceRecord('fish', stock, { ...stock, kg: num(stock.kg) + quantity });
      addProduction('harvests', {
        id: uid('HV'), date: form.get('date'), ...pond, species: form.get('species'),
        kg: quantity, final: form.get('final') === HARVEST_FINAL[1], pieces, rate,
      });
    });
  follows('rate', 'species', (name) => num(recordNamed('fish', name)?.price));
}

// Deletes a record of the three lists after the usual question; giveBack moves the
// stock back inside the same change.
function deleteProduction(list, id, giveBack) {
  return confirmedChange('এই তথ্য মুছবেন?', () => {
    const record = records(list).find((r) => r.id === id);
    if (!record) return;
    removeRecord(list, record);
    giveBack?.(record);
    followPondFish(record);
  }, 'মুছে ফেলা হয়েছে');
}

function addProduction(list, record) {
  prependRecord(list, record);
  followPondFish(record);
}

// The pond of a production record gets the kilograms its running crop holds (one decimal),
// or none once its last crop has ended. A pond with no crop at all keeps its figure.
function followPondFish(record) {
  const key = pondKeys()(record);
  const pond = records('ponds').find((p) => p.id === key);
  const crops = pond && productionCrops().crops.get(pond.id);
  if (!crops?.length) return;
  const running = crops.at(-1).end === null ? crops.at(-1) : null;
  const fishKg = running ? Math.round(sum(standingFish(running), (f) => f.kg) * 10) / 10 : 0;
  if (pond.fishKg !== fishKg) replaceRecord('ponds', pond, { ...pond, fishKg });
}

function stockingDelete(id) {
  deleteProduction('stockings', id, (s) => {
    const stock = recordNamed('fry', s.species);
    if (stock) replaceRecord('fry', stock, { ...stock, qty: num(stock.qty) + num(s.count) });
  });
}

function samplingDelete(id) {
  deleteProduction('samplings', id);
}

function harvestDelete(id) {
  deleteProduction('harvests', id, (h) => {
    const stock = recordNamed('fish', h.species);
    if (stock) replaceRecord('fish', stock, { ...stock, kg: Math.max(0, num(stock.kg) - num(h.kg)) });
  });
}
