import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, pageAddresses, start, text, assertBlocksAligned } from './browser.mjs';
import { serve } from '../../scripts/serve.mjs';
import { DIST } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

// Column widths and scrolling of the frame at one browser width.
function geometry(page) {
  return page.evaluate(() => {
    const box = (s) => document.querySelector(s).getBoundingClientRect();
    const rightbar = document.querySelector('.rightbar');
    return {
      sidebarWidth: Math.round(box('.sidebar').width),
      sidebarBelowBrand: box('.sidebar').top >= box('.brandbar').bottom,
      mainBesideSidebar: box('.main').left >= box('.sidebar').right - 1,
      rightbarShown: getComputedStyle(rightbar).display !== 'none',
      windowWidth: Math.round(box('.window').width),
      bodyScrolls: getComputedStyle(document.body).overflow !== 'hidden',
      caption: getComputedStyle(document.querySelector('.brand-caption')).display !== 'none',
    };
  });
}

test('breakpoints at 1000 and 720 pixels, and a window at most 1440 wide', async () => {
  const b = await openBrowser({ viewport: { width: 1001, height: 700 } });
  try {
    await start(b, urls.file);
    const at = async (width) => { await b.page.setViewportSize({ width, height: 700 }); return geometry(b.page); };
    let g = await at(1001);
    assert.deepEqual([g.sidebarWidth, g.rightbarShown, g.bodyScrolls], [190, true, false]);
    g = await at(1000);
    assert.deepEqual([g.sidebarWidth, g.rightbarShown], [170, false]);
    g = await at(721);
    assert.deepEqual([g.mainBesideSidebar, g.bodyScrolls, g.caption], [true, false, true]);
    g = await at(720);
    assert.deepEqual([g.mainBesideSidebar, g.bodyScrolls, g.caption], [false, true, false]);
    assert.equal(await b.page.evaluate(() => getComputedStyle(byId('sidebar')).display), 'flex');
    // Dialog fields in one column on a narrow window.
    const columns = await b.page.evaluate(() => {
      modal('x', field('a', 'a') + field('b', 'b'), () => {});
      const [a, bField] = document.querySelectorAll('.formgrid .field');
      return a.getBoundingClientRect().left === bField.getBoundingClientRect().left;
    });
    assert.equal(columns, true);
    g = await at(1920);
    assert.equal(g.windowWidth, 1440);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test('print shows only the content, black on white', async () => {
  const b = await openBrowser();
  try {
    await start(b, urls.file);
    await b.page.evaluate(() => { byId('content').innerHTML = stat('এক', '১', 'দুই'); });
    await b.page.emulateMedia({ media: 'print' });
    const look = await b.page.evaluate(() => {
      const shown = (s) => getComputedStyle(document.querySelector(s)).display !== 'none';
      const card = getComputedStyle(document.querySelector('.card'));
      return {
        frame: ['.sidebar', '.rightbar', '.pagehead', '.brandbar', '.titlebar', '.footer'].filter(shown),
        body: [getComputedStyle(document.body).backgroundColor, getComputedStyle(document.body).color],
        card: [card.backgroundColor, card.color, card.borderTopColor, card.breakInside],
        main: getComputedStyle(document.querySelector('.main')).overflow,
      };
    });
    assert.deepEqual(look.frame, []);
    assert.deepEqual(look.body, ['rgb(255, 255, 255)', 'rgb(0, 0, 0)']);
    assert.deepEqual(look.card, ['rgb(255, 255, 255)', 'rgb(0, 0, 0)', 'rgb(204, 204, 204)', 'avoid']);
    assert.equal(look.main, 'visible');
  } finally {
    await b.close();
  }
});

test('clock: empty for the first second, then day, month and time without seconds', async () => {
  const b = await openBrowser({ timezoneId: 'Asia/Dhaka' });
  try {
    await b.page.clock.install({ time: new Date('2026-06-08T03:05:30Z') });
    await b.page.clock.pauseAt(new Date('2026-06-08T03:05:30.200Z'));
    await start(b, urls.file);
    assert.equal(await text(b.page, '#clock'), '');
    await b.page.clock.runFor(1000);
    assert.equal(await text(b.page, '#clock'), '০৮ জুন, ০৯:০৫ AM');
    // Today's sales are those of the day on the clock: 8 June until local midnight.
    await b.page.clock.setSystemTime(new Date('2026-06-08T17:59:00Z'));
    await b.page.evaluate(() => renderPage());
    assert.equal(await text(b.page, '#rightSummary .sumline:first-child b'), '৬৪,৬০০ ৳');
    await b.page.clock.setSystemTime(new Date('2026-06-08T18:00:00Z'));
    await b.page.evaluate(() => renderPage());
    assert.equal(await text(b.page, '#rightSummary .sumline:first-child b'), '০ ৳');
  } finally {
    await b.close();
  }
});

test('web mode: after one visit the page opens with the server gone', async () => {
  const server = await serve(DIST);
  const b = await openBrowser();
  try {
    const url = `${server.url}app.html`;
    await start(b, url);
    await b.page.evaluate(() => navigator.serviceWorker.ready);
    await b.page.reload();
    await b.page.waitForSelector('#sidebar .navbtn');
    assert.ok(await b.page.evaluate(() => !!navigator.serviceWorker.controller));
    await new Promise((ok) => server.close(ok));
    server.closeAllConnections?.();
    b.errors.length = 0;
    await b.page.reload();
    await b.page.waitForSelector('#sidebar .navbtn');
    assert.equal(await text(b.page, '#footerState'), 'BROWSER LOCAL DATABASE • ৮ পুকুর • ১৫,০০০ কেজি মাছ');
    const icon = await b.page.evaluate(() => fetch('icon-192.png?v=7').then((r) => r.status));
    const manifest = await b.page.evaluate(() => fetch('manifest.webmanifest?v=7').then((r) => r.json()).then((m) => m.name));
    assert.deepEqual([icon, manifest], [200, 'Pondrix']);
  } finally {
    await b.close();
    server.close();
  }
});

test('desktop mode registers no service worker and links no manifest', async () => {
  const b = await openBrowser();
  try {
    await start(b, urls.file);
    assert.deepEqual(await b.page.evaluate(() => [
      'serviceWorker' in navigator && !!navigator.serviceWorker.controller,
      !!document.querySelector('link[rel=manifest]'),
      [...document.querySelectorAll('link[rel*=icon]')].map((l) => l.getAttribute('href')).join(' '),
    ]), [false, false, 'favicon.ico?v=7 icon-192.png?v=7 apple-touch-icon.png?v=7']);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});

test('a long list reads as one table: one header, aligned columns, every row found and printed', async () => {
  const b = await openBrowser();
  try {
    await start(b, urls.file);
    const p = b.page;
    await p.evaluate(() => {
      const one = state.sales[0];
      state.sales = Array.from({ length: 250 }, (_, i) => ({ ...one, id: `s${i}`, invoice: `SA-2026-${1000 + i}` }));
      openPage('sales');
    });
    assert.equal(await p.locator('#content thead').count(), 1);
    assert.equal(await p.locator('#content tbody tr').count(), 250);
    assert.equal(await p.locator('.rowblock').count(), 2);
    await assertBlocksAligned(p);
    await p.emulateMedia({ media: 'print' });
    assert.deepEqual(await p.evaluate(() => [...document.querySelectorAll('.rowblock')].map((r) => getComputedStyle(r).contentVisibility)), ['visible', 'visible']);
    assert.deepEqual(b.errors, []);
  } finally {
    await b.close();
  }
});
