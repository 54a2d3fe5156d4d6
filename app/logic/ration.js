/* How much to feed, worked out: the feeding table (a share of body weight that falls as
   fish grow), a crop's ration from its standing fish, and the days the feed in store
   lasts at the pace of the last week. Takes the farm and today's date it works on;
   never reads `state`, the document, storage or the clock. */

// The common charts for carp, tilapia and pangas in ponds: up to the weight in grams, the
// day's feed as a percentage of body weight. The last band is open.
const DEFAULT_FEED_RATES = [
  { upTo: 10, rate: 8 }, { upTo: 25, rate: 6 }, { upTo: 50, rate: 5 }, { upTo: 100, rate: 4 },
  { upTo: 250, rate: 3 }, { upTo: 500, rate: 2 }, { upTo: null, rate: 1.5 },
];
const FEED_RATE_BANDS = DEFAULT_FEED_RATES.length;
const FEED_DAYS_WINDOW = 7;

// The table in force in a farm's settings: the saved one when it is sound (seven bands,
// each a rate and a limit, the limits rising numbers and the last open), else the defaults.
function feedRatesOf(settings) {
  const stored = settings?.feedRates;
  return soundFeedRates(stored) ? stored : DEFAULT_FEED_RATES;
}

function soundFeedRates(bands) {
  if (!Array.isArray(bands) || bands.length !== FEED_RATE_BANDS) return false;
  return bands.every((band, i) => isPlainObject(band) && isFigure(band.rate) &&
    (i === FEED_RATE_BANDS - 1 ? band.upTo === null : isFigure(band.upTo) && (i === 0 || band.upTo > bands[i - 1].upTo)));
}

function isFigure(value) {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0;
}

// A weight exactly at a limit takes that band.
function rateFor(weight, bands) {
  return (bands.find((band) => band.upTo !== null && weight <= band.upTo) ?? bands[bands.length - 1]).rate;
}

// The ration of a running crop: its standing fish fish by fish, whole pieces, at the
// rate of their weight's band. Null when no fish has pieces and a weight.
function cropRation(standing, bands) {
  const basis = [];
  let total = 0;
  for (const fish of standing) {
    const pieces = Math.round(fish.pieces);
    if (pieces <= 0 || !(fish.weight > 0)) continue;
    const rate = rateFor(fish.weight, bands);
    total += pieces * fish.weight / 1000 * rate / 100;
    basis.push({ fish: fish.fish, pieces, weight: fish.weight, rate });
  }
  return basis.length ? { kg: Math.round(total * 10) / 10, basis } : null;
}

// Days each feed lasts: the kilograms in store over the kilograms of it fed a day in the
// last seven days (today and the six before, days without feeding counted), rounded down;
// feeds not given in that week are left out. One pass over the log.
function feedDaysLeftIn(farm, last) {
  const first = shiftDay(last, -(FEED_DAYS_WINDOW - 1));
  const fed = new Map();
  for (const entry of Array.isArray(farm.feeding) ? farm.feeding : []) {
    if (!isPlainObject(entry) || isFeedingCancelled(entry) || !isDayText(entry.date) || entry.date < first || entry.date > last) continue;
    const key = nameKey(entry.feed);
    fed.set(key, (fed.get(key) || 0) + num(entry.kg));
  }
  const days = new Map();
  for (const feed of recordsOf(farm, 'feed')) {
    const perDay = (fed.get(nameKey(feed.name)) || 0) / FEED_DAYS_WINDOW;
    if (perDay > 0) days.set(feed, Math.max(0, Math.floor(num(feed.bags) * num(feed.kgPerBag) / perDay)));
  }
  return days;
}
