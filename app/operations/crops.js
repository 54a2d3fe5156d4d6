/* The crop (চাষ) of each pond: from the fry released into it to the harvest that empties
   it, with the feed it took and what it produced. Records belong to a pond by its name,
   as feeding entries do; nothing here is stored, every figure is worked out afresh from
   the stockings, samplings, harvests and the feeding log. */

// A harvest ends its pond's crop only when it says so with a real true: a restored
// file's "true" or "হ্যাঁ" text does not empty a pond.
function isFinalHarvest(harvest) {
  return harvest.final === true;
}

function byDate(a, b) {
  return a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
}

// The records of one kind grouped by pond name, each group in stored order; records
// whose date is not a date belong to no crop.
function datedByPond(list) {
  const groups = new Map();
  for (const record of list) {
    if (!isDayText(record.date)) continue;
    const group = groups.get(record.pond);
    if (group) group.push(record); else groups.set(record.pond, [record]);
  }
  return groups;
}

// A pond's crops in time order: each begins with the earliest stocking not in an earlier
// crop and ends with the first final harvest on or after that day (null: still running).
function pondCrops(stockings, harvests) {
  const starts = [...stockings].sort(byDate);
  const ends = harvests.filter(isFinalHarvest).sort(byDate);
  const crops = [];
  let next = 0;
  while (next < starts.length) {
    const start = starts[next].date;
    const end = ends.find((h) => h.date >= start)?.date ?? null;
    crops.push(emptyCrop(start, end));
    while (next < starts.length && (end === null || starts[next].date <= end)) next++;
  }
  return crops;
}

function emptyCrop(start, end) {
  return { start, end, stockings: [], samplings: [], harvests: [], feedKg: 0, feedCost: 0 };
}

// A pond has a crop or two a year: a plain walk beats any index here, and it runs for
// every entry of a ten-year feeding log.
function cropOf(crops, date) {
  if (!crops) return undefined;
  for (const c of crops) if (date >= c.start && (c.end === null || date <= c.end)) return c;
  return undefined;
}

// Every pond's crops with their records, the feeding log read in one pass.
function allCrops() {
  const [stockings, samplings, harvests] = ['stockings', 'samplings', 'harvests'].map((key) => datedByPond(records(key)));
  const crops = new Map();
  for (const [pond, list] of stockings) crops.set(pond, pondCrops(list, harvests.get(pond) || []));
  for (const [kind, groups] of [['stockings', stockings], ['samplings', samplings], ['harvests', harvests]]) {
    for (const [pond, list] of groups) {
      for (const record of list) cropOf(crops.get(pond), record.date)?.[kind].push(record);
    }
  }
  for (const entry of state.feeding) {
    const pondCrops = isPlainObject(entry) && !isFeedingCancelled(entry) && crops.get(entry.pond);
    if (!pondCrops || !isDayText(entry.date)) continue;
    const crop = cropOf(pondCrops, entry.date);
    if (!crop) continue;
    crop.feedKg += num(entry.kg);
    crop.feedCost += num(entry.cost);
  }
  for (const list of crops.values()) for (const crop of list) Object.assign(crop, cropFigures(crop));
  return crops;
}

function cropFigures(crop) {
  const pieces = sum(crop.stockings, (s) => s.count);
  const stockedKg = sum(crop.stockings, (s) => num(s.count) * num(s.avgWeight) / 1000);
  const harvestedKg = sum(crop.harvests, (h) => h.kg);
  const standingKg = crop.end === null ? standingFish(crop) : 0;
  const produced = harvestedKg + standingKg - stockedKg;
  const last = crop.end ?? today();
  return {
    pieces, stockedKg, harvestedKg, standingKg, produced,
    fcr: produced > 0 ? crop.feedKg / produced : null,
    costPerKg: produced > 0 ? crop.feedCost / produced : null,
    days: Math.round((Date.parse(last) - Date.parse(crop.start)) / 86400000),
  };
}

// The fish still in the pond, species by species: the pieces stocked, those alive by the
// latest sampling's survival, less the pieces already harvested at its weight.
function standingFish(crop) {
  let total = 0;
  for (const species of new Set(crop.stockings.map((s) => s.species))) {
    const stocked = crop.stockings.filter((s) => s.species === species);
    const pieces = sum(stocked, (s) => s.count);
    const sample = latestSampling(crop.samplings.filter((s) => s.species === species));
    const weight = sample ? num(sample.avgWeight) : (pieces ? sum(stocked, (s) => num(s.count) * num(s.avgWeight)) / pieces : 0);
    if (weight <= 0) continue;
    const survival = sample ? num(sample.survival) : 100;
    const harvested = sum(crop.harvests.filter((h) => h.species === species), (h) => h.kg);
    const alive = Math.max(0, pieces * survival / 100 - harvested * 1000 / weight);
    total += alive * weight / 1000;
  }
  return total;
}

// The latest by date; of one day, the first in stored order.
function latestSampling(samplings) {
  let latest = null;
  for (const s of samplings) if (!latest || s.date > latest.date) latest = s;
  return latest;
}
