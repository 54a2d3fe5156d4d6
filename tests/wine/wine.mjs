// Runs the real Windows programs under Wine, on a virtual screen of 1280×720,
// in a Wine prefix of the tests' own. Paths inside the prefix are given both ways.
// Nothing here may wait for ever: a program that does not end in time fails its
// test and every Wine process of the prefix is ended, so the next test starts clean.
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';

export const ROOT = resolve(new URL('../..', import.meta.url).pathname);
export const PREFIX = join(ROOT, 'build', 'wine-prefix');
export const HELPERS = join(ROOT, 'build', 'win', 'test-helpers');
const ENV = { ...process.env, WINEPREFIX: PREFIX, WINEDEBUG: '-all', WINEDLLOVERRIDES: 'mscoree,mshtml=' };
const RUN_LIMIT_MS = 90_000;

let xvfb;

// Starts a virtual screen on a display number no other X server holds, so that
// another test run on the same machine can neither share nor end it.
function startScreen() {
  xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x720x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((ok, fail) => {
    let out = '';
    xvfb.stdout.on('data', (d) => {
      out += d;
      if (out.includes('\n')) ok(`:${out.trim()}`);
    });
    xvfb.on('exit', (code) => fail(new Error(`Xvfb ended (${code}) before it had a display`)));
  });
}

// A server kept alive between the programs: otherwise it shuts down a few
// seconds after each test and the next test's first program races its exit.
function startServer() {
  spawnSync('wineserver', ['-p'], { env: ENV, stdio: 'ignore' });
}

// Starts the virtual screen and readies the prefix: windows unmanaged, so that a
// restored window keeps its place and a close does not stall.
export async function startWine() {
  ENV.DISPLAY = await startScreen();
  mkdirSync(PREFIX, { recursive: true });
  spawnSync('wine', ['reg', 'add', 'HKCU\\Software\\Wine\\X11 Driver', '/v', 'Managed', '/d', 'N', '/f'], { env: ENV, stdio: 'ignore' });
  startServer();
}

export function stopWine() {
  spawnSync('wineserver', ['-k'], { env: ENV });
  xvfb?.kill();
}

// A folder of this test inside drive C, made fresh: { unix, win }.
export function scratch(name) {
  const unix = join(PREFIX, 'drive_c', 't', name);
  rmSync(unix, { recursive: true, force: true });
  mkdirSync(unix, { recursive: true });
  return { unix, win: `C:\\t\\${name}` };
}

export const winPath = (unix) => 'C:\\' + unix.slice(join(PREFIX, 'drive_c').length + 1).replaceAll('/', '\\');

export function copy(from, to) {
  mkdirSync(resolve(to, '..'), { recursive: true });
  cpSync(from, to);
}

// Starts a Windows program; resolves when it has ended, with what Wine wrote to
// stderr. Fails when it is still running after RUN_LIMIT_MS.
export function run(program, args = []) {
  return new Promise((ok, fail) => {
    const child = spawn('wine', [program, ...args], { env: ENV, stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    let late = false;
    const limit = setTimeout(() => { late = true; endEveryProgram(); }, RUN_LIMIT_MS);
    child.stderr.on('data', (d) => { stderr += d; });
    child.on('exit', () => {
      clearTimeout(limit);
      if (late) fail(new Error(`${program} ${args.join(' ')} was still running after ${RUN_LIMIT_MS} ms; every Wine program was ended`));
      else ok(stderr);
    });
  });
}

function endEveryProgram() {
  spawnSync('wineserver', ['-k'], { env: ENV });
  startServer();
}

// Runs program through the runner with exact environment changes; resolves with
// the runner's log lines and, as .stderr, Wine's trace output of the program.
export async function runWithEnv(log, program, changes) {
  const stderr = await run(join(HELPERS, 'runner.exe'), [winPath(log), winPath(program), ...changes]);
  return Object.assign(lines(log), { stderr });
}

export function lines(file) {
  return existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
}

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
