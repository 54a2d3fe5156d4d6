/* How much to feed, on the farm held: each pond's ration of today, the days each feed in
   store lasts (worked out in logic/ration.js), and the feeding table's card on the
   settings page. Advice only: nothing here is stored but the table the owner saves. */

// The table in force for the farm held.
function feedRates() {
  return feedRatesOf(state.settings);
}

function rationBasisText({ fish, pieces, weight, rate }) {
  return `${esc(fish)}: ${localeNumber(pieces)} পিস × ${localeNumber(twoDecimals(weight))} গ্রাম × ${localeNumber(rate)}%`;
}

// Each pond's ration of today, by the pond's id (ponds with none are left out): from the
// production lists alone, so that the daily sheet opens without reading the feeding log.
function pondRations(crops = productionCrops().crops) {
  const bands = feedRates();
  const rations = new Map();
  for (const [pond, list] of crops) {
    const running = list.find((c) => c.end === null);
    const ration = running && cropRation(standingFish(running), bands);
    if (ration) rations.set(pond, ration);
  }
  return rations;
}

/* ---- how long the feed lasts ---- */

function feedDaysLeft() {
  return feedDaysLeftIn(state, today());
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

// The table saved whole: a figure past the bound is refused first, then an unsound table.
function saveFeedRates(event) {
  event.preventDefault();
  const form = new FormData(event.target);
  return saveForm(event.target, () => {
    const bands = bandsOfForm(form);
    if (!bands) throw new Error('সঠিক হার দিন');
    setFarmKey('settings', { ...state.settings, feedRates: bands });
  }, 'হার সংরক্ষণ হয়েছে');
}
