/* How much to feed: each pond's ration of today from the fish its running crop holds, at
   a share of their body weight that falls as they grow (the feeding table of the
   settings), and how many days each feed in the store will last at the pace of the last
   week. Advice only: nothing here is stored but the table the owner saves. */

// The common charts for carp, tilapia and pangas in ponds: up to the weight in grams, the
// day's feed as a percentage of body weight. The last band is open.
const DEFAULT_FEED_RATES = [
  { upTo: 10, rate: 8 }, { upTo: 25, rate: 6 }, { upTo: 50, rate: 5 }, { upTo: 100, rate: 4 },
  { upTo: 250, rate: 3 }, { upTo: 500, rate: 2 }, { upTo: null, rate: 1.5 },
];
const FEED_RATE_BANDS = DEFAULT_FEED_RATES.length;
const FEED_DAYS_WINDOW = 7;

// The table in force: the saved one when it is sound (seven bands, each a rate and a
// limit, the limits rising numbers and the last open), else the defaults.
function feedRates() {
  const stored = state.settings.feedRates;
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

function rationBasisText({ fish, pieces, weight, rate }) {
  return `${esc(fish)}: ${localeNumber(pieces)} পিস × ${localeNumber(twoDecimals(weight))} গ্রাম × ${localeNumber(rate)}%`;
}

// Each pond's ration of today, by the pond's id (ponds with none are left out): from the
// production lists alone, so that the daily sheet opens without reading the feeding log.
function pondRations() {
  const bands = feedRates();
  const rations = new Map();
  for (const [pond, list] of productionCrops().crops) {
    const running = list.find((c) => c.end === null);
    const ration = running && cropRation(standingFish(running), bands);
    if (ration) rations.set(pond, ration);
  }
  return rations;
}

/* ---- how long the feed lasts ---- */

// Days each feed lasts: the kilograms in store over the kilograms of it fed a day in the
// last seven days (today and the six before, days without feeding counted), rounded down;
// feeds not given in that week are left out. One pass over the log.
function feedDaysLeft() {
  const last = today();
  const first = shiftDay(last, -(FEED_DAYS_WINDOW - 1));
  const fed = new Map();
  for (const entry of state.feeding) {
    if (!isPlainObject(entry) || isFeedingCancelled(entry) || !isDayText(entry.date) || entry.date < first || entry.date > last) continue;
    const key = nameKey(entry.feed);
    fed.set(key, (fed.get(key) || 0) + num(entry.kg));
  }
  const days = new Map();
  for (const feed of records('feed')) {
    const perDay = (fed.get(nameKey(feed.name)) || 0) / FEED_DAYS_WINDOW;
    if (perDay > 0) days.set(feed, Math.max(0, Math.floor(num(feed.bags) * num(feed.kgPerBag) / perDay)));
  }
  return days;
}


/* ---- the table on the settings page ---- */

function feedRatesCard() {
  const bands = feedRates();
  const rows = bands.map((band, i) => {
    const limit = band.upTo === null ? 'এর বেশি'
      : `<input type="number" step="any" name="upTo${i}" value="${esc(band.upTo)}" aria-label="গড় ওজন (গ্রাম) পর্যন্ত ${i + 1}">`;
    return `<tr><td>${limit}</td><td><input type="number" step="any" name="rate${i}" value="${esc(band.rate)}" aria-label="দৈনিক হার (% দেহ-ওজন) ${i + 1}"></td></tr>`;
  }).join('');
  return `<form class="card feed-rates" id="feedRatesForm" novalidate style="margin-top:10px"><h3>খাদ্য প্রয়োগের হার</h3>` +
    `<div class="tablewrap"><table><thead><tr><th>গড় ওজন (গ্রাম) পর্যন্ত</th><th>দৈনিক হার (% দেহ-ওজন)</th></tr></thead>` +
    `<tbody>${rows}</tbody></table></div>` +
    actionRow('<button type="submit" class="primary">হার সংরক্ষণ</button>') + '</form>';
}

// The bands the form holds, or null when one is empty, not a number, below 0, or the
// limits do not rise.
function bandsOfForm(form) {
  const figure = (name) => {
    const text = textOf(form.get(name)).trim();
    const value = Number(text);
    return text !== '' && Number.isFinite(value) && value >= 0 ? value : null;
  };
  const bands = DEFAULT_FEED_RATES.map((band, i) => ({ upTo: band.upTo === null ? null : figure('upTo' + i), rate: figure('rate' + i) }));
  const sound = bands.every((band, i) => band.rate !== null && (i === FEED_RATE_BANDS - 1 || band.upTo !== null));
  return sound && soundFeedRates(bands) ? bands : null;
}

async function saveFeedRates(event) {
  event.preventDefault();
  try {
    figuresWithinBounds(event.target);
  } catch (error) {
    toast(errorText(error), true);
    return;
  }
  const bands = bandsOfForm(new FormData(event.target));
  if (!bands) {
    toast('সঠিক হার দিন', true);
    return;
  }
  try {
    await changeFarm(() => { setFarmKey('settings', { ...state.settings, feedRates: bands }); });
    toast('হার সংরক্ষণ হয়েছে');
  } catch (error) {
    toast(errorText(error), true);
  }
}
