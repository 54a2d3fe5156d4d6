/* The last twelve months at a glance: sales and expenses of each month as a pair of
   bars, drawn as inline SVG in the page's palette (the page stays one offline file,
   with no chart library). Every bar carries its amount as text above it and as a
   hover title, so the figures read on screen and on paper alike. */

const CHART = { width: 720, height: 236, base: 192, room: 132, bar: 18 };


// Totals by month key YYYY-MM; records whose date is not a date count nowhere.
function monthTotals(list, pick) {
  const totals = new Map();
  for (const r of list) {
    if (!isDayText(r.date)) continue;
    const key = r.date.slice(0, 7);
    totals.set(key, (totals.get(key) || 0) + num(pick(r)));
  }
  return totals;
}

function chartBar(x, value, top, cls, title) {
  const height = (Math.max(0, value) / top) * CHART.room;
  const y = CHART.base - height;
  const label = `<text class="value" transform="translate(${x + CHART.bar / 2 + 3},${y - 4}) rotate(-90)">${localeNumber(value)}</text>`;
  return `<rect class="${cls}" x="${x}" y="${y}" width="${CHART.bar}" height="${height}"><title>${title}</title></rect>${label}`;
}

function monthChart() {
  const sales = monthTotals(counted('sales'), (s) => s.total);
  const expenses = monthTotals(counted('expenses'), (e) => e.amount);
  const months = lastTwelveMonths(new Date()).map((day) => {
    const key = localDay(day).slice(0, 7);
    return { day, key, sale: sales.get(key) || 0, expense: expenses.get(key) || 0 };
  });
  const top = Math.max(1, ...months.map((m) => Math.max(m.sale, m.expense)));
  const slot = CHART.width / months.length;
  const bars = months.map((m, i) => {
    const middle = i * slot + slot / 2;
    const name = MONTH_LONG.format(m.day);
    return `<g class="month" data-month="${m.key}">` +
      chartBar(middle - CHART.bar - 1, m.sale, top, 'sale-bar', `${name} — বিক্রয়: ${money(m.sale)}`) +
      chartBar(middle + 1, m.expense, top, 'expense-bar', `${name} — খরচ: ${money(m.expense)}`) +
      `<text class="month-name" x="${middle}" y="${CHART.base + 16}">${MONTH_SHORT.format(m.day)}</text></g>`;
  }).join('');
  const title = 'মাসভিত্তিক বিক্রয় ও খরচ';
  return `<div class="card month-card" style="margin-top:10px"><h3>${title}</h3>` +
    '<div class="chart-legend"><span><i class="swatch sale-bar"></i>বিক্রয়</span><span><i class="swatch expense-bar"></i>খরচ</span></div>' +
    `<svg class="month-chart" viewBox="0 0 ${CHART.width} ${CHART.height}" role="img" aria-label="${title}">` +
    `<line class="axis" x1="0" x2="${CHART.width}" y1="${CHART.base}" y2="${CHART.base}"></line>${bars}</svg></div>`;
}
