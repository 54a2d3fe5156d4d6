// Benchmark: the page with the demo farm and with a farm of ten years, in Debian's
// Chromium from a file address with a fresh profile. Prints medians; never fails.
// Usage: node scripts/bench.mjs [runs]   (BENCH_PAGE=path/to/app.html measures another build)
import { cpus } from 'node:os';
import { pathToFileURL } from 'node:url';
import { openBrowser, FILE_URL } from '../tests/e2e/browser.mjs';

const RUNS = Number(process.argv[2] || 3);
// Each run times every kind of save, and the innerHTML floors, this many times and keeps
// the medians.
const REPEATS = 3;
// Another build of the page, to measure before and after in one run of the same tool.
const PAGE_URL = process.env.BENCH_PAGE ? pathToFileURL(process.env.BENCH_PAGE).href : FILE_URL;
const PAGES = ['dashboard', 'ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'production', 'sales', 'customers', 'suppliers',
  'expenses', 'reports', 'settings'];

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
  // Each pond's crops, one a year: two species stocked in spring, sampled three times,
  // part harvested in autumn and emptied in winter.
  const stockings = [], samplings = [], harvests = [];
  for (let year = 2017; year <= 2026; year++) {
    ponds.forEach((pond, i) => {
      const [a, b] = [fry[i % 6].name, fry[(i + 1) % 6].name];
      const on = (month, day) => `${year}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
      stockings.push({ id: `ST-${year}-${i}-a`, date: on(3, 1), pond: pond.name, species: a, count: 2000, avgWeight: 10 },
        { id: `ST-${year}-${i}-b`, date: on(3, 5), pond: pond.name, species: b, count: 1500, avgWeight: 12 });
      for (const month of [5, 7, 9]) {
        samplings.push({ id: `SM-${year}-${i}-${month}`, date: on(month, 1), pond: pond.name, species: a, avgWeight: 100 * (month - 3), survival: 90 });
      }
      if (year === 2026) return;
      harvests.push({ id: `HV-${year}-${i}-p`, date: on(10, 1), pond: pond.name, species: a, kg: 400, final: false },
        { id: `HV-${year}-${i}-f`, date: on(12, 1), pond: pond.name, species: b, kg: 700, final: true });
    });
  }
  // Feed bought on credit once a month from one of six dealers, half paid in cash, and a
  // payment to a dealer once a month.
  const suppliers = towns.map((town, i) => ({ id: `SU-${i}`, name: `${town} ফিড ডিলার`, phone: `0181${1000000 + i}`, address: town, due: 0 }));
  const supplierPayments = [];
  for (let month = 0; month < 120; month++) {
    const date = new Date(Date.UTC(2017, month, 5)).toISOString().slice(0, 10);
    const dealer = suppliers[month % 6], f = feed[month % 8], amount = 40 * f.buyPrice;
    expenses.push({ id: `E-credit-${month}`, date, category: 'খাদ্য', title: `খাদ্য ক্রয় — ${f.name} (৪০ বস্তা)`, amount,
      note: dealer.name, paid: amount / 2, supplierId: dealer.id });
    dealer.due += amount / 2;
    const paying = suppliers[(month + 3) % 6], paid = Math.min(paying.due, 30000);
    if (paid > 0) {
      supplierPayments.push({ id: `SP-${month}`, supplierId: paying.id, date: date.slice(0, 8) + '20', amount: paid, note: '' });
      paying.due -= paid;
    }
  }
  expenses.sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
  // Newest first, as the page keeps every list.
  for (const list of [feeding, sales, expenses, payments, stockings, samplings, harvests, supplierPayments]) list.reverse();
  return { version: 1, settings: { farmName: 'Pondrix', address: 'মাছের খামার, মৌলভীবাজার, সিলেট', owner: 'Ramsel', phone: '01000000000', lowStock: 5, pondLease: 13000, theme: 'dark' },
    ponds, fish, fry, feed, feeding, medicine: [], customers, sales, expenses, payments, stockings, samplings, harvests, suppliers, supplierPayments };
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// Everything is measured inside the page, so Playwright's own round trips do not count.
// The page of an older build (BENCH_PAGE) is measured the same way: where it has no
// fill, a page holds every row as soon as it is drawn.
async function measurePage(page) {
  return page.evaluate(async ([pages, REPEATS]) => {
    const layout = () => document.body.offsetHeight;
    const time = async (fn) => { const t = performance.now(); await fn(); layout(); return performance.now() - t; };
    const painted = () => new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, 0)));
    // Every measure and every floor begins from a collected heap, so that a collection
    // left over from the step before does not land in one of them by chance.
    const settle = async () => { if (globalThis.gc) gc(); await painted(); };
    const middle = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    const putTime = () => time(() => writeRecord(openDB, DB_STORE, DB_RECORD, state));
    const allRows = () => (typeof whenFilled === 'function' ? whenFilled() : Promise.resolve());
    // The longest task while a page fills: what input may have to wait for.
    let longest = 0;
    new PerformanceObserver((list) => { for (const e of list.getEntries()) longest = Math.max(longest, e.duration); })
      .observe({ type: 'longtask' });
    const out = { first: {}, full: {}, longest: {}, floors: {} };
    for (const id of pages) {
      openPage('settings');
      await settle();
      const button = document.querySelector(`[data-page="${id}"]`);
      const t = performance.now();
      longest = 0;
      button.click();
      await painted();
      out.first[id] = performance.now() - t;
      if (id === 'production') {
        await new Promise((ok) => setTimeout(ok, 50));
        out.longest[id] = longest;
      }
      if (id !== 'sales' && id !== 'feeding') continue;
      await allRows();
      layout();
      out.full[id] = performance.now() - t;
      await new Promise((ok) => setTimeout(ok, 50));
      out.longest[id] = longest;
      const html = byId('content').innerHTML;
      const floors = [];
      for (let i = 0; i < REPEATS; i++) {
        byId('content').innerHTML = '';
        layout();
        await settle();
        floors.push(await time(() => { byId('content').innerHTML = html; }));
      }
      out.floors[id] = middle(floors);
    }
    out.floors.stringify = await time(() => JSON.stringify(state));
    await settle();
    out.floors.put = await putTime();
    // What the mirror truly costs: a farm over the quota cannot have one.
    out.floors.mirror = 0;
    try { out.floors.mirror = await time(() => localStorage.setItem(DB_KEY, JSON.stringify(state))); } catch { /* over quota */ }
    const text = backupText(state);
    const file = new Blob([text], { type: 'application/json' });
    out.floors.read = await time(() => file.text());
    out.floors.parse = await time(() => JSON.parse(text));
    openPage('dashboard');
    out.floors.redraw = await time(() => renderPage());
    // A sale and a feeding through their dialogs, submit to the confirmation, from their
    // own pages and from the dashboard.
    const shown = () => new Promise((ok) => {
      const t = byId('toast');
      const seen = () => !t.classList.contains('hidden') && t.textContent === 'সংরক্ষণ হয়েছে';
      new MutationObserver((_, o) => { if (seen()) { o.disconnect(); ok(); } }).observe(t, { attributes: true, childList: true });
    });
    // Opened once the page is whole, as by a person, who takes longer to fill a dialog.
    // Each save is paired with a put timed just before it: the disk's background work
    // after a write of ten megabytes slows the next writes, and must weigh on both alike.
    const submit = async (page, open, qty) => {
      const saves = [], puts = [];
      for (let i = 0; i < REPEATS; i++) {
        openPage(page);
        await allRows();
        await settle();
        puts.push(await putTime());
        await settle();
        byId('toast').className = 'toast hidden';
        open();
        const amount = byId('modalForm').querySelector('[name=kg], [name=qty]');
        if (amount) amount.value = qty;
        const worker = byId('modalForm').querySelector('[name=worker]');
        if (worker) worker.value = 'বেঞ্চ';
        saves.push(await time(async () => { const done = shown(); byId('modalForm').requestSubmit(); await done; }));
      }
      return { save: middle(saves), put: middle(puts) };
    };
    out.saleOwn = await submit('sales', saleForm, '1');
    out.feedingOwn = await submit('feeding', feedingForm, '1');
    out.saleDash = await submit('dashboard', saleForm, '1');
    out.feedingDash = await submit('dashboard', feedingForm, '1');
    // The day's sheet: opened from the whole feeding page, and saved with every pond at
    // its latest kilograms. An older build without it measures nothing here.
    const sheet = globalThis.dailyFeedingForm;
    const opens = [];
    for (let i = 0; sheet && i < REPEATS; i++) {
      openPage('feeding');
      await allRows();
      await settle();
      opens.push(await time(async () => { sheet(); await painted(); }));
      closeModal();
    }
    out.dailyOpen = sheet ? middle(opens) : NaN;
    out.dailyOwn = sheet ? await submit('feeding', sheet, '1') : { save: NaN, put: NaN };
    // The automatic backup, into a folder of the browser's private file system standing in
    // for the owner's: a write of the whole farm (built in slices) with the longest task
    // meanwhile, then sales saved with it on, whose writes wait a minute after each save.
    out.autoWrite = out.autoLongest = NaN;
    out.saleAuto = { save: NaN, put: NaN };
    if (globalThis.writeAutoBackup && navigator.storage?.getDirectory) {
      const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle('bench-backups', { create: true });
      await writeRecord(openFolderDB, FOLDER_STORE, FOLDER_KEY, folder);
      backupFolder = folder;
      const [writes, longs] = [[], []];
      for (let i = 0; i < REPEATS; i++) {
        await settle();
        longest = 0;
        writes.push(await time(() => writeAutoBackup()));
        await new Promise((ok) => setTimeout(ok, 50));
        longs.push(longest);
      }
      out.autoWrite = middle(writes);
      out.autoLongest = Math.max(...longs);
      out.saleAuto = await submit('sales', saleForm, '1');
      clearTimeout(autoTimer);
    }
    await allRows();
    if (globalThis.gc) gc();
    out.heap = performance.memory ? performance.memory.usedJSHeapSize : 0;
    out.json = JSON.stringify(state).length;
    return out;
  }, [PAGES, REPEATS]);
}

// The restore timed inside the page, from the file chosen to the notice.
async function restoreInPage(p, farmJson) {
  await p.evaluate(() => {
    // The restore's question is answered at once, as an owner who chose the file would.
    window.confirm = () => true;
    window.benchRestore = new Promise((ok) => {
      let began = 0;
      byId('restoreInput').addEventListener('change', () => { began = performance.now(); }, { capture: true, once: true });
      const t = byId('toast');
      new MutationObserver((_, o) => {
        if (t.textContent === 'রিস্টোর সম্পন্ন' && !t.classList.contains('hidden')) { o.disconnect(); ok(performance.now() - began); }
      }).observe(t, { attributes: true, childList: true });
    });
  });
  await p.setInputFiles('#restoreInput', { name: 'farm.json', mimeType: 'application/json', buffer: Buffer.from(farmJson) });
  return p.evaluate(() => window.benchRestore);
}

async function runOnce(farmJson) {
  // A file address reaches the browser's private file system only with file access allowed.
  const b = await openBrowser({ args: ['--enable-precise-memory-info', '--js-flags=--expose-gc', '--allow-file-access-from-files'] });
  try {
    const p = b.page;
    await p.goto(PAGE_URL);
    await p.waitForSelector('#sidebar .navbtn');
    let restore = 0;
    if (farmJson) {
      restore = await restoreInPage(p, farmJson);
      await p.reload();
      await p.waitForSelector('#sidebar .navbtn');
    }
    const startup = await p.evaluate(() => performance.getEntriesByName('pondrix-ready')[0]?.startTime ?? NaN);
    return { restore, startup, ...(await measurePage(p)) };
  } finally {
    await b.close();
  }
}

const longest = (ms) => (ms ? `; longest task ${ms.toFixed(0)} ms` : '; no task over 50 ms');
const ratio = (value, floor) => `${(value / floor).toFixed(2)} × ${floor.toFixed(1)} ms`;

async function bench(name, farmJson) {
  const runs = [];
  for (let i = 0; i < RUNS; i++) runs.push(await runOnce(farmJson));
  const m = (pick) => median(runs.map(pick));
  const restoreFloor = m((r) => r.floors.read + r.floors.parse + r.floors.put + r.floors.mirror + r.floors.redraw);
  const rows = [
    ['start-up to dashboard drawn', m((r) => r.startup)],
    ...(farmJson ? [['restore, file chosen to notice', m((r) => r.restore), `${ratio(m((r) => r.restore), restoreFloor)} (read + parse + put + mirror + redraw)`]] : []),
    ...PAGES.map((id) => [`click to first screen: ${id}`, m((r) => r.first[id])]),
    ...['feeding', 'sales'].map((id) => [`click to every row: ${id}`, m((r) => r.full[id]),
      `${ratio(m((r) => r.full[id]), m((r) => r.floors[id]))} (one innerHTML)${longest(m((r) => r.longest[id]))}`]),
    ...[['sale saved on its page', 'saleOwn'], ['feeding saved on its page', 'feedingOwn'],
      ['sale saved on the dashboard', 'saleDash'], ['feeding saved on the dashboard', 'feedingDash'],
      ['day\'s feeding sheet saved on its page', 'dailyOwn'], ['sale saved on its page, automatic backup on', 'saleAuto']]
      .map(([label, key]) => [label, m((r) => r[key].save), `${ratio(m((r) => r[key].save), m((r) => r[key].put + r.floors.mirror))} (put just before + mirror)`]),
    ...[['sale saved on its page, automatic backup off', 'saleOwn'], ['sale saved on its page, automatic backup on', 'saleAuto']]
      .map(([label, key]) => [`${label}, against its floor`, m((r) => r[key].save),
        `${ratio(m((r) => r[key].save), m((r) => r[key].put + r.floors.mirror + r.first.sales))} (put just before + mirror + the page's first screen)`]),
    ['automatic backup written (whole farm, built in slices)', m((r) => r.autoWrite)],
    ['longest task while the automatic backup is written (0: none over 50 ms)', m((r) => r.autoLongest)],
    ['day\'s feeding sheet opened on its page, to painted', m((r) => r.dailyOpen)],
    ['longest task while the production page is drawn', m((r) => r.longest.production ?? NaN)],
    ['floor: IndexedDB put of the state', m((r) => r.floors.put)],
    ['floor: mirror write (0 when over the quota)', m((r) => r.floors.mirror)],
    ['floor: JSON.stringify of the state', m((r) => r.floors.stringify)],
  ];
  console.log(`\n${name} — medians of ${RUNS} runs`);
  console.log('| measure | ms | note |\n|---|---:|---|');
  for (const [label, v, note = ''] of rows) console.log(`| ${label} | ${v.toFixed(1)} | ${note} |`);
  console.log(`| JS heap after the measures | ${(m((r) => r.heap) / 1048576).toFixed(1)} MiB | |`);
  console.log(`| state as JSON | ${(m((r) => r.json) / 1048576).toFixed(2)} M chars | |`);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  console.log(`Machine: ${cpus().length} × ${cpus()[0].model}; Chromium from /usr/bin/chromium; page ${PAGE_URL}`);
  await bench('Demo farm', null);
  const farm = tenYearFarm();
  console.log(`\nTen-year farm: ${farm.feeding.length} feedings, ${farm.sales.length} sales, ${farm.expenses.length} expenses, ${farm.payments.length} payments, ${farm.stockings.length} stockings, ${farm.samplings.length} samplings, ${farm.harvests.length} harvests, ${farm.supplierPayments.length} supplier payments`);
  await bench('Ten-year farm', JSON.stringify(farm, null, 2));
}
