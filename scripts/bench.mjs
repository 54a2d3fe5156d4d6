// Benchmark: the page with the demo farm and with a farm of ten years, in Debian's
// Chromium from a file address with a fresh profile. Prints medians; never fails.
// Usage: node scripts/bench.mjs [runs]
import { cpus } from 'node:os';
import { openBrowser, FILE_URL } from '../tests/e2e/browser.mjs';

const RUNS = Number(process.argv[2] || 3);
const PAGES = ['dashboard', 'ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'sales', 'customers', 'expenses', 'reports', 'settings'];

// Deterministic pseudo-random numbers (mulberry32), so every run builds the same farm.
function random(seed) {
  return () => {
    seed |= 0; seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function tenYearFarm() {
  const r = random(2026);
  const pick = (list) => list[Math.floor(r() * list.length)];
  const places = ['উত্তর', 'দক্ষিণ', 'পূর্ব', 'পশ্চিম', 'বড়', 'ছোট', 'নতুন', 'পুরাতন', 'লিজ', 'হ্যাচারি'];
  const fishNames = ['রুই', 'কাতলা', 'মৃগেল', 'তেলাপিয়া', 'পাঙ্গাস', 'শিং', 'কৈ', 'সিলভার কার্প'];
  const feedNames = ['ভাসমান ফিড', 'ডোবা ফিড', 'খৈল', 'ভুসি', 'ফিশ মিল', 'নার্সারি ফিড', 'গ্রোয়ার ফিড', 'স্টার্টার ফিড'];
  const workers = ['মর্দু', 'পাসকো', 'করিম', 'রহিম', 'সালাম', 'জব্বার'];
  const firms = ['ট্রেডার্স', 'মৎস্য আড়ৎ', 'হোটেল', 'রেস্টুরেন্ট', 'মাছ বাজার', 'এন্টারপ্রাইজ'];
  const towns = ['সিলেট', 'মৌলভীবাজার', 'শ্রীমঙ্গল', 'হবিগঞ্জ', 'সুনামগঞ্জ', 'কুলাউড়া'];
  const categories = ['খাদ্য', 'পোনা ক্রয়', 'ঔষধ/চুন', 'লেবার', 'বিদ্যুৎ/ডিজেল', 'পুকুর লিজ', 'অন্যান্য'];
  const ponds = Array.from({ length: 20 }, (_, i) => ({ id: `p${i + 1}`, name: `${places[i % 10]} পুকুর ${i + 1}`, area: 20 + (i * 7) % 50,
    depth: 4 + (i % 4), fishKg: 1000 + i * 150, stockDate: '2017-03-12', owner: 'Ramsel', status: pick(['ভালো', 'মোটামুটি', 'পোনা', 'খালি']) }));
  const fish = fishNames.map((name, i) => ({ id: `f${i + 1}`, name, kg: 10_000_000, avgWeight: 1 + i / 10, price: 180 + i * 20, pond: 'সব পুকুর' }));
  const fry = fishNames.slice(0, 6).map((name, i) => ({ id: `fr${i + 1}`, name, qty: 10000 + i * 1000, size: '২ ইঞ্চি', price: 3 + i / 2, hatchery: `${towns[i]} হ্যাচারি` }));
  const feed = feedNames.map((name, i) => ({ id: `fd${i + 1}`, name, bags: 1_000_000, kgPerBag: 25 + (i % 3) * 5, buyPrice: 1800 + i * 100 }));
  const customers = Array.from({ length: 60 }, (_, i) => ({ id: `c${i + 1}`, name: `${towns[i % 6]} ${firms[i % 6]} ${i + 1}`,
    phone: `0171${String(1000000 + i).slice(1)}`, type: pick(['পাইকার', 'খুচরা', 'হোটেল', 'রেস্টুরেন্ট']), totalBuy: 0, due: 0, lastBuy: '2017-01-01' }));
  const feeding = [], sales = [], expenses = [], payments = [];
  const start = Date.UTC(2016, 11, 16);
  let invoice = 98;
  for (let d = 0; d < 3650; d++) {
    const date = new Date(start + d * 86400000).toISOString().slice(0, 10);
    for (let k = 0; k < 12; k++) {
      const f = feed[k % 8];
      feeding.push({ id: `FG-${d}-${k}`, date, pond: ponds[(d + k) % 20].name, feed: f.name, kg: 5 + Math.floor(r() * 30),
        time: k % 2 ? 'বিকাল ৪টা' : 'সকাল ৮টা', worker: pick(workers), cost: 200 + Math.floor(r() * 900) });
    }
    for (let k = 0; k < 6; k++) {
      const c = customers[Math.floor(r() * 60)], f = fish[Math.floor(r() * 8)];
      const qty = 20 + Math.floor(r() * 200), rate = f.price, total = qty * rate, paid = Math.min(total, Math.floor(r() * total));
      c.totalBuy += total; c.due += total - paid; c.lastBuy = date;
      sales.push({ id: `S-${d}-${k}`, invoice: `SA-${date.slice(0, 4)}-${String(invoice++).padStart(3, '0')}`, date, customerId: c.id,
        customer: c.name, fish: f.name, qty, rate, total, paid, due: total - paid });
    }
    expenses.push({ id: `E-${d}`, date, category: pick(categories), title: 'দৈনিক খরচ', amount: 500 + Math.floor(r() * 5000), note: 'নোট' });
    if (d % 2 === 0) payments.push({ id: `PAY-${d}`, customerId: customers[d % 60].id, date, amount: 1000 });
  }
  // Newest first, as the page keeps every list.
  for (const list of [feeding, sales, expenses, payments]) list.reverse();
  return { version: 1, settings: { farmName: 'Pondrix', address: 'মাছের খামার, মৌলভীবাজার, সিলেট', owner: 'Ramsel', phone: '01000000000', lowStock: 5, pondLease: 13000, theme: 'dark' },
    ponds, fish, fry, feed, feeding, medicine: [], customers, sales, expenses, payments };
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// Everything measured inside the page, so Playwright's own round trips do not count.
async function measurePage(page) {
  return page.evaluate(async (pages) => {
    const layout = () => document.body.offsetHeight;
    const time = async (fn) => { const t = performance.now(); await fn(); layout(); return performance.now() - t; };
    const out = { pages: {}, floors: {} };
    for (const id of pages) {
      openPage(id);
      out.pages[id] = await time(() => renderPage());
      if (id === 'sales' || id === 'feeding') {
        const html = byId('content').innerHTML;
        byId('content').innerHTML = '';
        layout();
        out.floors[id] = await time(() => { byId('content').innerHTML = html; });
      }
    }
    out.floors.stringify = await time(() => JSON.stringify(state));
    out.floors.put = await time(() => writeRecord(openDB, DB_STORE, DB_RECORD, state));
    // A sale and a feeding through their dialogs, submit to the confirmation, on their own pages.
    const shown = () => new Promise((ok) => {
      const t = byId('toast');
      const seen = () => !t.classList.contains('hidden') && t.textContent === 'সংরক্ষণ হয়েছে';
      new MutationObserver((_, o) => { if (seen()) { o.disconnect(); ok(); } }).observe(t, { attributes: true, childList: true });
    });
    const submit = async (page, open, qty) => {
      openPage(page);
      byId('toast').className = 'toast hidden';
      open();
      byId('modalForm').querySelector('[name=kg], [name=qty]').value = qty;
      const worker = byId('modalForm').querySelector('[name=worker]');
      if (worker) worker.value = 'বেঞ্চ';
      return time(async () => { const done = shown(); byId('modalForm').requestSubmit(); await done; });
    };
    out.sale = await submit('sales', saleForm, '1');
    out.feeding = await submit('feeding', feedingForm, '1');
    out.heap = performance.memory ? performance.memory.usedJSHeapSize : 0;
    out.json = JSON.stringify(state).length;
    return out;
  }, PAGES);
}

async function runOnce(farmJson) {
  const b = await openBrowser({ args: ['--enable-precise-memory-info'] });
  try {
    const p = b.page;
    await p.goto(FILE_URL);
    await p.waitForSelector('#sidebar .navbtn');
    let restore = 0;
    if (farmJson) {
      const t = Date.now();
      await p.setInputFiles('#restoreInput', { name: 'farm.json', mimeType: 'application/json', buffer: Buffer.from(farmJson) });
      await p.waitForFunction(() => byId('toast').textContent === 'রিস্টোর সম্পন্ন', null, { timeout: 120000 });
      restore = Date.now() - t;
      await p.reload();
      await p.waitForSelector('#sidebar .navbtn');
    }
    const startup = await p.evaluate(() => performance.getEntriesByName('pondrix-ready')[0]?.startTime ?? NaN);
    return { restore, startup, ...(await measurePage(p)) };
  } finally {
    await b.close();
  }
}

async function bench(name, farmJson) {
  const runs = [];
  for (let i = 0; i < RUNS; i++) runs.push(await runOnce(farmJson));
  const m = (pick) => median(runs.map(pick));
  const put = m((r) => r.floors.put), stringify = m((r) => r.floors.stringify);
  const rows = [
    ['start-up to dashboard drawn', m((r) => r.startup)],
    ...(farmJson ? [['restore of the backup file', m((r) => r.restore)]] : []),
    ...PAGES.map((id) => {
      const v = m((r) => r.pages[id]);
      const floor = runs[0].floors[id] !== undefined ? m((r) => r.floors[id]) : undefined;
      return [`renderPage ${id}`, v, floor !== undefined ? `${(v / floor).toFixed(2)} × innerHTML floor ${floor.toFixed(1)} ms` : ''];
    }),
    ['sale saved end to end', m((r) => r.sale), `${(m((r) => r.sale) / (put + stringify)).toFixed(2)} × floor (put + stringify) ${(put + stringify).toFixed(1)} ms`],
    ['feeding saved end to end', m((r) => r.feeding), `${(m((r) => r.feeding) / (put + stringify)).toFixed(2)} × floor`],
    ['floor: IndexedDB put of the state', put],
    ['floor: JSON.stringify of the state', stringify],
  ];
  console.log(`\n${name} — medians of ${RUNS} runs`);
  console.log('| measure | ms | note |\n|---|---:|---|');
  for (const [label, v, note = ''] of rows) console.log(`| ${label} | ${v.toFixed(1)} | ${note} |`);
  console.log(`| JS heap after the measures | ${(m((r) => r.heap) / 1048576).toFixed(1)} MiB | |`);
  console.log(`| state as JSON | ${(m((r) => r.json) / 1048576).toFixed(2)} M chars | |`);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  console.log(`Machine: ${cpus().length} × ${cpus()[0].model}; Chromium from /usr/bin/chromium`);
  await bench('Demo farm', null);
  const farm = tenYearFarm();
  console.log(`\nTen-year farm: ${farm.feeding.length} feedings, ${farm.sales.length} sales, ${farm.expenses.length} expenses, ${farm.payments.length} payments`);
  await bench('Ten-year farm', JSON.stringify(farm, null, 2));
}
