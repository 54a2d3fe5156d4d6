import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { COMPANIONS } from '../../app/build.mjs';
import { ROOT, HELPERS, startWine, stopWine, scratch, copy, run, runWithEnv, lines, sleep, winPath } from './wine.mjs';

const LAUNCHER = join(ROOT, 'dist', 'ORVANTA-PONDRIX-MANAGEMENT.exe');
const ASSETS = ['app.html', ...COMPANIONS];
const CAPTION = 'ORVANTA PONDRIX Management';

before(() => startWine());
after(() => stopWine());

// A farm PC in a folder: the launcher with a recording rundll32 beside it, an Edge
// stand-in under Program Files, and a user folder whose name has a blank and a Bengali letter.
function farmPC(name, { edge = true } = {}) {
  const root = scratch(name);
  const app = join(root.unix, 'app', 'ORVANTA-PONDRIX-MANAGEMENT.exe');
  copy(LAUNCHER, app);
  copy(join(HELPERS, 'fake_edge.exe'), join(root.unix, 'app', 'rundll32.exe'));
  const edgeDir = join(root.unix, 'pf', 'Microsoft', 'Edge', 'Application');
  if (edge) copy(join(HELPERS, 'fake_edge.exe'), join(edgeDir, 'msedge.exe'));
  const local = join(root.unix, 'Farm Owner মা', 'Local');
  const data = join(local, 'Orvanta', 'Pondrix');
  return {
    root, app, data, edgeLog: join(edgeDir, 'msedge.log'), browserLog: join(root.unix, 'app', 'rundll32.log'),
    env: (extra = []) => [`LOCALAPPDATA=${winPath(local)}`, `PROGRAMFILES=${winPath(join(root.unix, 'pf'))}`,
      '-PROGRAMFILES(X86)', '-ProgramW6432', '-AppData', 'PATH=C:\\windows\\system32;C:\\windows', ...extra],
  };
}

function closer(log, count, seconds) {
  return run(join(HELPERS, 'closer.exe'), [winPath(log), String(count), String(seconds)]);
}

const tick = (line) => Number(/tick=(\d+)/.exec(line)[1]);

test('launch: Edge gets the nine arguments, files are written, window placed, second copy refused', async () => {
  const pc = farmPC('launch');
  copy(join(ROOT, 'README.md'), join(pc.data, 'offline-app-v2', 'old-extra.txt'));
  const first = runWithEnv(join(pc.root.unix, 'first.log'), pc.app, pc.env(['FAKE_EDGE=maximized', 'FAKE_EDGE_MS=6000', 'WINEDEBUG=trace+msg']));
  await sleep(3500);
  const boxes = join(pc.root.unix, 'boxes.log');
  const closing = closer(boxes, 1, 20);
  const second = await runWithEnv(join(pc.root.unix, 'second.log'), pc.app, pc.env());
  await closing;
  const firstLog = await first;

  assert.deepEqual(lines(boxes), [`${CAPTION}|মাছের ফার্ম অ্যাপ ইতিমধ্যে চালু আছে।`]);
  assert.match(second.at(-1), /^exit=0 /);
  const edge = lines(pc.edgeLog);
  assert.equal(edge.filter((l) => l.startsWith('start')).length, 1, 'the second copy started no Edge');
  const pageDir = winPath(join(pc.data, 'offline-app-v2'));
  const url = 'file:///' + (pageDir + '\\app.html').replaceAll('\\', '/').split('/').map((p) => encodeURIComponent(p).replace(/%3A/g, ':')).join('/');
  assert.deepEqual(edge.slice(1, 10), [
    `--app=${url}`, '--window-size=1160,650', '--window-position=60,35',
    `--user-data-dir=${winPath(join(pc.data, 'edge-profile-offline-v2'))}`, '--no-first-run', '--no-default-browser-check',
    '--disable-sync', '--disable-background-mode', '--disable-features=msEdgeSync,msImplicitSignin,msEdgeSidebarV2',
  ]);
  assert.match(url, /Farm%20Owner%20%E0%A6%AE%E0%A6%BE/);
  for (const name of ASSETS) {
    assert.ok(readFileSync(join(pc.data, 'offline-app-v2', name)).equals(readFileSync(join(ROOT, 'dist', name))), name);
  }
  assert.ok(readFileSync(join(pc.data, 'offline-app-v2', 'old-extra.txt')).length > 0, 'extra files stay');
  const closed = edge.find((l) => l.startsWith('closed'));
  assert.match(closed, /rect=60,35,1160,650 zoomed=0 iconic=0/);
  assert.match(firstLog.at(-1), /^exit=0 /);
  const lag = tick(firstLog.at(-1)) - tick(closed);
  assert.ok(lag >= 0 && lag < 1500, `launcher ended ${lag} ms after the window closed`);
  assert.deepEqual(lines(pc.browserLog), [], 'no default browser');
  // Wine drops WM_SETICON between processes, so the launcher's own sent messages show it.
  const icons = firstLog.stderr.split('\n').map((l) => /send_inter_thread_message .*\(WM_SETICON\) wp (\d) lp ([0-9a-f]+)/.exec(l))
    .filter(Boolean).map((m) => [m[1], m[2]]);
  assert.deepEqual(icons.map((i) => i[0]), ['1', '0'], 'ICON_BIG then ICON_SMALL');
  assert.equal(icons[0][1], icons[1][1], 'the same icon');
  assert.notEqual(icons[0][1], '0');
});

test('a read-only app.html: the extraction message with the failing path', async () => {
  const pc = farmPC('readonly');
  const page = join(pc.data, 'offline-app-v2', 'app.html');
  copy(join(ROOT, 'README.md'), page);
  spawnSync('chattr', ['+i', page]);
  try {
    const boxes = join(pc.root.unix, 'boxes.log');
    const closing = closer(boxes, 1, 30);
    const log = await runWithEnv(join(pc.root.unix, 'run.log'), pc.app, pc.env());
    await closing;
    const [box] = lines(boxes);
    assert.ok(box.startsWith(`${CAPTION}|অফলাইন অ্যাপ ফাইল প্রস্তুত করা যায়নি: `), box);
    assert.ok(box.includes(winPath(page)), box);
    assert.match(log.at(-1), /^exit=0 /);
    assert.deepEqual(lines(pc.edgeLog), [], 'Edge not started');
  } finally {
    spawnSync('chattr', ['-i', page]);
  }
});

test('no Edge: the default browser gets the page, then the message', async () => {
  const pc = farmPC('noedge', { edge: false });
  const boxes = join(pc.root.unix, 'boxes.log');
  const closing = closer(boxes, 1, 30);
  const log = await runWithEnv(join(pc.root.unix, 'run.log'), pc.app, pc.env());
  await closing;
  assert.deepEqual(lines(boxes), [`${CAPTION}|Microsoft Edge পাওয়া যায়নি। অ্যাপটি ডিফল্ট ব্রাউজারে খোলা হয়েছে।`]);
  const browser = lines(pc.browserLog);
  assert.equal(browser[1], 'url.dll,FileProtocolHandler');
  assert.match(browser[2], /^file:\/\/\/C:\/t\/noedge\/Farm%20Owner%20/);
  assert.match(log.at(-1), /^exit=0 /);
});

test('a window of another process is found by its title', async () => {
  const pc = farmPC('title');
  const log = await runWithEnv(join(pc.root.unix, 'run.log'), pc.app, pc.env(['FAKE_EDGE=other', 'FAKE_EDGE_MS=4000']));
  // The window's own process logs its close; give it a moment to reach the file.
  let closed;
  for (let i = 0; i < 40 && !closed; i++, await sleep(250)) closed = lines(pc.edgeLog).find((l) => l.startsWith('closed'));
  assert.match(closed ?? lines(pc.edgeLog).join(' / '), /rect=60,35,1160,650/);
  assert.match(log.at(-1), /^exit=0 /);
});

test('no window for 8 seconds: the launcher waits for Edge and keeps the lock', async () => {
  const pc = farmPC('nowindow');
  const first = runWithEnv(join(pc.root.unix, 'first.log'), pc.app, pc.env(['FAKE_EDGE=nowindow', 'FAKE_EDGE_MS=11000']));
  await sleep(9000);
  const boxes = join(pc.root.unix, 'boxes.log');
  const closing = closer(boxes, 1, 20);
  await runWithEnv(join(pc.root.unix, 'second.log'), pc.app, pc.env());
  await closing;
  assert.deepEqual(lines(boxes), [`${CAPTION}|মাছের ফার্ম অ্যাপ ইতিমধ্যে চালু আছে।`]);
  const log = await first;
  const edgeExit = tick(lines(pc.edgeLog).find((l) => l.startsWith('exit')));
  assert.ok(tick(log.at(-1)) >= edgeExit, 'ended after Edge');
  assert.match(log.at(-1), /^exit=0 /);
});
