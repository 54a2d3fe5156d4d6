import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { ROOT, HELPERS, startWine, stopWine, scratch, copy, run, runWithEnv, lines, sleep, winPath } from './wine.mjs';

const SETUP = join(ROOT, 'dist', 'OrvantaPondrixSetup.exe');
const LAUNCHER = join(ROOT, 'dist', 'ORVANTA-PONDRIX-MANAGEMENT.exe');
const ICON = join(ROOT, 'assets', 'pondrix.ico');
const CAPTION = 'Orvanta Pondrix Setup';

before(() => startWine());
after(() => stopWine());

// A user with a home folder (and a desktop unless told otherwise) and an Edge stand-in.
function user(name, { desktop = true } = {}) {
  const root = scratch(name);
  const home = join(root.unix, 'home');
  if (desktop) mkdirSync(join(home, 'Desktop'), { recursive: true });
  const local = join(home, 'AppData', 'Local');
  const roaming = join(home, 'AppData', 'Roaming');
  const edgeDir = join(root.unix, 'pf', 'Microsoft', 'Edge', 'Application');
  copy(join(HELPERS, 'fake_edge.exe'), join(edgeDir, 'msedge.exe'));
  copy(SETUP, join(root.unix, 'OrvantaPondrixSetup.exe'));
  return {
    root, home, local, roaming, edgeLog: join(edgeDir, 'msedge.log'),
    setup: join(root.unix, 'OrvantaPondrixSetup.exe'),
    installDir: (base = local) => join(base, 'Programs', 'Orvanta', 'Pondrix'),
    env: (extra = []) => [`LOCALAPPDATA=${winPath(local)}`, `AppData=${winPath(roaming)}`, `USERPROFILE=${winPath(home)}`,
      `PROGRAMFILES=${winPath(join(root.unix, 'pf'))}`, '-PROGRAMFILES(X86)', '-ProgramW6432',
      'PATH=C:\\windows\\system32;C:\\windows', 'FAKE_EDGE_MS=1500', ...extra],
  };
}

const same = (a, b) => readFileSync(a).equals(readFileSync(b));
const edgeStarts = (u) => lines(u.edgeLog).filter((l) => l.startsWith('start')).length;

async function until(check, ms = 20000) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(250)) if (check()) return true;
  return false;
}

test('fresh install: launcher, icon and desktop copy written; the installed launcher starts', async () => {
  const u = user('fresh');
  const extra = join(u.installDir(), 'notes.txt');
  copy(join(ROOT, 'README.md'), extra);
  const log = await runWithEnv(join(u.root.unix, 'setup.log'), u.setup, u.env());
  assert.match(log.at(-1), /^exit=0 /);
  assert.ok(same(join(u.installDir(), 'ORVANTA-PONDRIX-MANAGEMENT.exe'), LAUNCHER));
  assert.ok(same(join(u.installDir(), 'pondrix.ico'), ICON));
  assert.ok(same(join(u.home, 'Desktop', 'Orvanta Pondrix.exe'), LAUNCHER));
  assert.ok(existsSync(extra), 'extra files stay');
  assert.ok(await until(() => edgeStarts(u) === 1), 'the installed launcher started Edge');
  // The stand-in writes its start and its address one after the other: read both.
  await until(() => lines(u.edgeLog).length > 1);
  assert.match(lines(u.edgeLog)[1], /offline-app-v2\/app\.html$/);
  await until(() => lines(u.edgeLog).some((l) => l.startsWith('closed')));

  // Again: the same files, and the launcher starts again.
  await sleep(1000);
  const again = await runWithEnv(join(u.root.unix, 'setup2.log'), u.setup, u.env());
  assert.match(again.at(-1), /^exit=0 /);
  assert.ok(same(join(u.installDir(), 'ORVANTA-PONDRIX-MANAGEMENT.exe'), LAUNCHER));
  assert.ok(await until(() => edgeStarts(u) === 2));
  await until(() => lines(u.edgeLog).filter((l) => l.startsWith('closed')).length === 2);
});

test('LOCALAPPDATA empty: under AppData; no desktop folder: no copy, no message; read-only icon: still installed', async () => {
  const u = user('roaming', { desktop: false });
  const icon = join(u.installDir(u.roaming), 'pondrix.ico');
  copy(join(ROOT, 'README.md'), icon);
  spawnSync('chattr', ['+i', icon]);
  try {
    const log = await runWithEnv(join(u.root.unix, 'setup.log'), u.setup, u.env(['LOCALAPPDATA=']));
    assert.match(log.at(-1), /^exit=0 /);
    assert.ok(same(join(u.installDir(u.roaming), 'ORVANTA-PONDRIX-MANAGEMENT.exe'), LAUNCHER));
    assert.ok(!existsSync(u.installDir()));
    assert.ok(!existsSync(join(u.home, 'Desktop')));
    assert.ok(await until(() => edgeStarts(u) === 1));
    await until(() => lines(u.edgeLog).some((l) => l.startsWith('closed')));
  } finally {
    spawnSync('chattr', ['-i', icon]);
  }
});

test('neither LOCALAPPDATA nor AppData: the message and exit code 1', async () => {
  const u = user('nobase');
  const boxes = join(u.root.unix, 'boxes.log');
  const closing = run(join(HELPERS, 'closer.exe'), [winPath(boxes), '1', '30']);
  const log = await runWithEnv(join(u.root.unix, 'setup.log'), u.setup, u.env(['-LOCALAPPDATA', '-AppData']));
  await closing;
  assert.deepEqual(lines(boxes), [`${CAPTION}|Windows Local AppData পাওয়া যায়নি`]);
  assert.match(log.at(-1), /^exit=1 /);
});

test('a running launcher is ended by force and replaced, and the new one starts', async () => {
  const u = user('replace');
  await runWithEnv(join(u.root.unix, 'setup.log'), u.setup, u.env(['FAKE_EDGE_MS=60000']));
  assert.ok(await until(() => lines(u.edgeLog).includes('window shown')));
  const before = edgeStarts(u);
  const log = await runWithEnv(join(u.root.unix, 'setup2.log'), u.setup, u.env(['FAKE_EDGE_MS=1500']));
  assert.match(log.at(-1), /^exit=0 /);
  assert.ok(await until(() => edgeStarts(u) === before + 1), 'the new launcher took the lock and started Edge');
  assert.ok(same(join(u.installDir(), 'ORVANTA-PONDRIX-MANAGEMENT.exe'), LAUNCHER));
});

test('both programs: GUI subsystem, one six-image icon group, no version and no manifest', () => {
  for (const exe of [SETUP, LAUNCHER]) {
    const headers = spawnSync('x86_64-w64-mingw32-objdump', ['-p', exe], { encoding: 'utf8' }).stdout;
    assert.match(headers, /Subsystem\s+00000002\s+\(Windows GUI\)/, exe);
    const resources = spawnSync('wrestool', ['-l', exe], { encoding: 'utf8' }).stdout.split('\n').filter(Boolean);
    const types = resources.map((r) => /--type=(\d+)/.exec(r)[1]);
    assert.deepEqual([...new Set(types)].sort(), ['14', '3'], `${exe}: only icons and one icon group`);
    assert.equal(types.filter((t) => t === '14').length, 1);
    const group = spawnSync('wrestool', ['-x', '-t', '14', exe], { encoding: 'buffer' }).stdout;
    const tmp = join(ROOT, 'build', 'group.ico');
    writeFileSync(tmp, group);
    const listed = spawnSync('icotool', ['-l', tmp], { encoding: 'utf8' }).stdout;
    const sizes = [...listed.matchAll(/--width=(\d+) --height=\1 --bit-depth=32/g)].map((m) => Number(m[1]));
    assert.deepEqual(sizes, [16, 32, 48, 64, 128, 256], exe);
    const images = resources.filter((r) => r.includes('type=icon '));
    for (const r of images) {
      const [, name] = /--name=(\d+)/.exec(r);
      const bytes = spawnSync('wrestool', ['-x', '-t', '3', '-n', name, '--raw', exe], { encoding: 'buffer' }).stdout;
      assert.equal(bytes.subarray(1, 4).toString(), 'PNG', `${exe} icon ${name} is a PNG`);
    }
  }
});
