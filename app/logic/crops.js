/* The crop (চাষ) of each pond: from the fry released into it to the harvest that empties
   it, with the feed, fry, medicine and share of the farm's running costs it took, what it
   produced and what that is worth. Nothing here is stored: every figure is worked out
   afresh from the stockings, samplings, harvests, the feeding and medicine logs and the
   expense book, each read once per drawing. Takes the farm (and today's date) it works
   on; never reads `state`, the document, storage or the clock.

   A pond is the same pond after a rename: the three production lists name it by `pondId`
   as well as by its name of the day. Feeding and medicine entries name it by text only,
   and count for a crop under its pond's name of now or any name its own records carry.

   A crop's costs begin before its fish: the lime, the lease and the repairs that make
   the pond ready. They count from the day after the pond's previous crop ended, but from
   no more than PREPARATION_DAYS before the first stocking, so that a pond left idle for
   a year does not load a year of running costs onto its next crop. */

const PREPARATION_DAYS = 60;

// A medicine or lime entry for the whole farm, shared by the ponds in crop on its day.
const ALL_PONDS = 'সব পুকুর';

// A harvest ends its pond's crop only when it says so with a real true: a restored
// file's "true" or "হ্যাঁ" text does not empty a pond.
function isFinalHarvest(harvest) {
  return harvest.final === true;
}

// The expenses that every pond shares by its area; the purchase categories are stock
// bought, counted in a crop when the feed, fry or medicine is used.
const SHARED_COST_CATEGORIES = ['লেবার', 'বিদ্যুৎ/ডিজেল', 'পুকুর লিজ', 'অন্যান্য'];

// The fish a stocking becomes; one stored before the choice existed is its fry's name.
function stockedFish(stocking) {
  return Object.hasOwn(stocking, 'fish') ? stocking.fish : stocking.species;
}

// A stocking's price per piece, a harvest's rate per kilogram: as stored, or (stored
// before they were asked) the stock's price of now. An odd stored value is 0.
function storedOrStockPrice(farm, record, key, list, name) {
  return Object.hasOwn(record, key) ? num(record[key]) : num(namedIn(recordsOf(farm, list), name)?.price);
}

// The pond a production record belongs to: by id when that pond exists, else by name.
// The key is the pond's id, or the bare name for a pond the list no longer holds.
function pondKeysOf(farm) {
  const ids = new Set();
  const byName = new Map();
  for (const p of recordsOf(farm, 'ponds')) {
    ids.add(p.id);
    if (!byName.has(nameKey(p.name))) byName.set(nameKey(p.name), p.id);
  }
  return (record) => (ids.has(record.pondId) ? record.pondId : byName.get(nameKey(record.pond)) ?? 'name:' + nameKey(record.pond));
}

// The records of one kind grouped by pond, each group in stored order; records whose
// date is not a date belong to no crop.
function datedByPond(list, keyOf) {
  const groups = new Map();
  for (const record of list) {
    if (!isDayText(record.date)) continue;
    const key = keyOf(record);
    const group = groups.get(key);
    if (group) group.push(record); else groups.set(key, [record]);
  }
  return groups;
}

// A pond's crops in time order: each begins with the earliest stocking not in an earlier
// crop and ends with the first final harvest on or after that day (null: still running).
// Its costs run from `from`: see above.
function pondCrops(stockings, harvests) {
  const starts = [...stockings].sort(byDate);
  const ends = harvests.filter(isFinalHarvest).sort(byDate);
  const crops = [];
  let next = 0;
  while (next < starts.length) {
    const start = starts[next].date;
    const end = ends.find((h) => h.date >= start)?.date ?? null;
    const earliest = shiftDay(start, -PREPARATION_DAYS);
    const afterPrevious = crops.length ? shiftDay(crops.at(-1).end, 1) : earliest;
    crops.push(emptyCrop(start, end, afterPrevious > earliest ? afterPrevious : earliest));
    while (next < starts.length && (end === null || starts[next].date <= end)) next++;
  }
  return crops;
}

function emptyCrop(start, end, from) {
  return { start, end, from, stockings: [], samplings: [], harvests: [], feedKg: 0, feedCost: 0, medicineCost: 0, names: new Set() };
}

// The crop that holds a day: from its first stocking (the production records belong to
// it so), or from `from` (the costs, its preparation days included). A pond has a crop or
// two a year: a plain walk beats any index here, and it runs for every entry of a
// ten-year feeding log.
function cropOf(crops, date, first = 'start') {
  if (!crops) return undefined;
  for (const c of crops) if (date >= c[first] && (c.end === null || date <= c.end)) return c;
  return undefined;
}

// Every pond's crops with their records and figures, keyed as pondKeysOf says.
function cropsOf(farm, today) {
  const { crops, current } = productionCropsOf(farm);
  const byName = cropsByName(crops, current);
  // The log is read as it stands, with no copy: it is the longest list of the farm.
  const fedPond = (entry) => (isPlainObject(entry) && !isFeedingCancelled(entry) ? nameKey(entry.pond) : undefined);
  addByName(byName, Array.isArray(farm.feeding) ? farm.feeding : [], fedPond, (crop, entry) => { crop.feedKg += num(entry.kg); crop.feedCost += num(entry.cost); });
  const medicine = countedIn(farm, 'medicine');
  const addMedicine = (crop, entry, share = 1) => { crop.medicineCost += share * num(entry.cost); };
  addByName(byName, medicine, (entry) => nameKey(entry.pond), addMedicine);
  if (!byName.has(ALL_PONDS)) shareAmongPonds(recordsOf(farm, 'ponds'), crops, medicine.filter((m) => nameKey(m.pond) === ALL_PONDS), addMedicine);
  const shareOf = sharedCosts(farm);
  const bands = feedRatesOf(farm.settings);
  for (const [pond, list] of crops) for (const crop of list) Object.assign(crop, cropFigures(farm, today, crop, shareOf(pond), bands));
  return crops;
}

// Every pond's crops with their stockings, samplings and harvests only: what the fish in
// a pond are needs no pass over the feeding log. current: the ponds' names of now by id.
function productionCropsOf(farm) {
  const keyOf = pondKeysOf(farm);
  const [stockings, samplings, harvests] = ['stockings', 'samplings', 'harvests'].map((key) => datedByPond(recordsOf(farm, key), keyOf));
  const current = new Map(recordsOf(farm, 'ponds').map((p) => [p.id, p.name]).reverse());
  const crops = new Map();
  for (const [pond, list] of stockings) {
    const pondList = pondCrops(list, harvests.get(pond) || []);
    if (current.has(pond)) for (const crop of pondList) crop.names.add(nameKey(current.get(pond)));
    crops.set(pond, pondList);
  }
  for (const [kind, groups] of [['stockings', stockings], ['samplings', samplings], ['harvests', harvests]]) {
    for (const [pond, list] of groups) {
      for (const record of list) {
        const crop = cropOf(crops.get(pond), record.date);
        if (!crop) continue;
        crop[kind].push(record);
        crop.names.add(nameKey(record.pond));
      }
    }
  }
  return { crops, current };
}

// The ponds of now with no running crop (its last crop ended with a final harvest, or it
// never had one), on a farm that records crops: they are not fed by default. crops: as
// productionCropsOf gives them; none on a farm that records no stocking at all.
function idlePondsOf(farm, crops) {
  const idle = new Set();
  if (!recordsOf(farm, 'stockings').length) return idle;
  for (const pond of recordsOf(farm, 'ponds')) {
    const list = crops.get(pond.id);
    if (!list?.length || list.at(-1).end !== null) idle.add(pond.id);
  }
  return idle;
}

// Each name a crop answers to (its pond's name of now, and any name its records carry),
// with the crops of every pond it may belong to: the pond that bears the name today comes
// before one that bore it once.
function cropsByName(crops, current) {
  const byName = new Map();
  const add = (name, list) => {
    const known = byName.get(name);
    if (!known) byName.set(name, [list]); else if (!known.includes(list)) known.push(list);
  };
  for (const [pond, list] of crops) if (current.has(pond)) add(nameKey(current.get(pond)), list);
  for (const list of crops.values()) for (const crop of list) for (const name of crop.names) add(name, list);
  return byName;
}

// Adds each dated entry to the first crop that answers to its name and holds its day; an
// entry whose name is undefined is passed over.
function addByName(byName, entries, nameOf, add) {
  for (const entry of entries) {
    const name = nameOf(entry);
    const lists = name === undefined ? undefined : byName.get(name);
    if (!lists || typeof entry.date !== 'string') continue;
    for (const list of lists) {
      const crop = cropOf(list, entry.date, 'from');
      // A text that is not a day may still fall between two days: checked only then.
      if (crop && crop.names.has(name) && isDayText(entry.date)) {
        add(crop, entry);
        break;
      }
    }
  }
}

// Entries for every pond: each shared by area among the ponds of now whose crop holds its
// day (equally when their areas add up to nothing).
function shareAmongPonds(ponds, crops, entries, add) {
  for (const entry of entries) {
    if (!isDayText(entry.date)) continue;
    const holding = [];
    for (const p of ponds) {
      const crop = cropOf(crops.get(p.id), entry.date, 'from');
      if (crop && !holding.some((h) => h.crop === crop)) holding.push({ crop, area: num(p.area) });
    }
    const area = sum(holding, (h) => h.area);
    for (const h of holding) add(h.crop, entry, area > 0 ? h.area / area : 1 / holding.length);
  }
}

// The farm's running costs, shared by area: for a pond, a function of a crop's days to its
// share of the expenses dated in them. Sorted once, summed by two binary searches a crop.
function sharedCosts(farm) {
  const shared = countedIn(farm, 'expenses').filter((e) => SHARED_COST_CATEGORIES.includes(e.category) && isDayText(e.date)).sort(byDate);
  const totals = [0];
  for (const e of shared) totals.push(totals[totals.length - 1] + num(e.amount));
  // How many are dated before the day (through it, when inclusive).
  const count = (day, inclusive) => {
    let [lo, hi] = [0, shared.length];
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (shared[mid].date < day || (inclusive && shared[mid].date === day)) lo = mid + 1; else hi = mid;
    }
    return lo;
  };
  const ponds = recordsOf(farm, 'ponds');
  const area = sum(ponds, (p) => p.area);
  return (pond) => {
    const own = ponds.find((p) => p.id === pond);
    const share = !own ? 0 : area > 0 ? num(own.area) / area : 1 / ponds.length;
    return (from, to) => share * (totals[count(to, true)] - totals[count(from, false)]);
  };
}

function cropFigures(farm, today, crop, shareOf, bands) {
  const pieces = sum(crop.stockings, (s) => s.count);
  const stockedKg = sum(crop.stockings, (s) => num(s.count) * num(s.avgWeight) / 1000);
  const harvestedKg = sum(crop.harvests, (h) => h.kg);
  const standing = crop.end === null ? standingFish(crop) : [];
  const standingKg = sum(standing, (f) => f.kg);
  const produced = harvestedKg + standingKg - stockedKg;
  const last = crop.end ?? today;
  const fryCost = sum(crop.stockings, (s) => num(s.count) * storedOrStockPrice(farm, s, 'price', 'fry', s.species));
  const sharedCost = shareOf(crop.from, last);
  const totalCost = fryCost + crop.feedCost + crop.medicineCost + sharedCost;
  const harvestValue = sum(crop.harvests, (h) => num(h.kg) * storedOrStockPrice(farm, h, 'rate', 'fish', h.species));
  // Until the first weighing nobody knows what the fry have become: they are worth what
  // they cost, as long as any are left.
  const standingValue = crop.samplings.length || standingKg <= 0 ? sum(standing, (f) => f.kg * num(namedIn(recordsOf(farm, 'fish'), f.fish)?.price)) : fryCost;
  return {
    pieces, stockedKg, harvestedKg, standingKg, produced,
    fcr: produced > 0 ? crop.feedKg / produced : null,
    costPerKg: produced > 0 ? crop.feedCost / produced : null,
    days: Math.round((Date.parse(last) - Date.parse(crop.start)) / 86400000),
    lastSampling: latestSampling(crop.samplings)?.date ?? null,
    fryCost, sharedCost, totalCost, harvestValue, standingValue,
    totalCostPerKg: produced > 0 ? totalCost / produced : null,
    margin: harvestValue + standingValue - totalCost,
    ration: crop.end === null ? cropRation(standing, bands) : null,
  };
}

// The fish still in the pond, fish by fish: the pieces stocked, those alive by the latest
// sampling's survival, less those harvested (counted, or their kilograms at the fish's
// weight on the harvest day).
function standingFish(crop) {
  const standing = [];
  const fishOf = new Map();
  for (const s of crop.stockings) {
    const key = nameKey(stockedFish(s));
    if (!fishOf.has(key)) fishOf.set(key, stockedFish(s));
  }
  for (const [key, fish] of fishOf) {
    const stocked = crop.stockings.filter((s) => nameKey(stockedFish(s)) === key);
    const pieces = sum(stocked, (s) => s.count);
    const samplings = crop.samplings.filter((s) => nameKey(s.species) === key);
    const sample = latestSampling(samplings);
    const stockedWeight = pieces ? sum(stocked, (s) => num(s.count) * num(s.avgWeight)) / pieces : 0;
    const weight = sample ? num(sample.avgWeight) : stockedWeight;
    if (weight <= 0) continue;
    const survival = sample ? num(sample.survival) : 100;
    const weightOn = growthLine(stocked, stockedWeight, samplings);
    // A day whose weight is unknown (fry stocked at 0 g, not yet weighed) takes the latest.
    const piecesOf = (h) => {
      const onDay = weightOn(h.date);
      return num(h.kg) * 1000 / (onDay > 0 ? onDay : weight);
    };
    const harvested = sum(crop.harvests.filter((h) => nameKey(h.species) === key), (h) => (num(h.pieces) > 0 ? num(h.pieces) : piecesOf(h)));
    const alive = Math.max(0, pieces * survival / 100 - harvested);
    standing.push({ fish, kg: alive * weight / 1000, pieces: alive, weight });
  }
  return standing;
}

// A fish's average weight on any day of its crop, on the straight line from its stocking
// (all its stockings at their average weight, on the first one's day) through each
// sampling; after the last sampling, that sampling's weight; before the stocking, the
// stocking's. Of two samplings of one day, the first in stored order counts.
function growthLine(stocked, stockedWeight, samplings) {
  const points = [{ date: stocked.map((s) => s.date).sort()[0], weight: stockedWeight }];
  const days = new Set();
  for (const s of [...samplings].sort(byDate)) {
    if (days.has(s.date)) continue;
    days.add(s.date);
    points.push({ date: s.date, weight: num(s.avgWeight) });
  }
  return (day) => {
    let at = 0;
    while (at + 1 < points.length && points[at + 1].date <= day) at++;
    const [a, b] = [points[at], points[at + 1]];
    if (!b || day <= a.date) return a.weight;
    const [t, ta, tb] = [day, a.date, b.date].map(Date.parse);
    return a.weight + (b.weight - a.weight) * (t - ta) / (tb - ta);
  };
}

// The latest by date; of one day, the first in stored order.
function latestSampling(samplings) {
  let latest = null;
  for (const s of samplings) if (!latest || s.date > latest.date) latest = s;
  return latest;
}
