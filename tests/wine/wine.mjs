// Runs the real Windows programs under Wine, on a virtual screen of 1280×720,
// in a Wine prefix of the tests' own. Paths inside the prefix are given both ways.
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';

export const ROOT = resolve(new URL('../..', import.meta.url).pathname);
export const PREFIX = join(ROOT, 'build', 'wine-prefix');
export const HELPERS = join(ROOT, 'build', 'win', 'test-helpers');
const DISPLAY = ':97';
const ENV = { ...process.env, WINEPREFIX: PREFIX, WINEDEBUG: '-all', DISPLAY, WINEDLLOVERRIDES: 'mscoree,mshtml=' };

let xvfb;

// Starts the virtual screen and readies the prefix: windows unmanaged, so that a
// restored window keeps its place and a close does not stall.
export function startWine() {
  xvfb = spawn('Xvfb', [DISPLAY, '-screen', '0', '1280x720x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  mkdirSync(PREFIX, { recursive: true });
  spawnSync('wine', ['reg', 'add', 'HKCU\\Software\\Wine\\X11 Driver', '/v', 'Managed', '/d', 'N', '/f'], { env: ENV, stdio: 'ignore' });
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

// Starts a Windows program; resolves when it has ended, with what Wine wrote to stderr.
export function run(program, args = []) {
  return new Promise((ok) => {
    const child = spawn('wine', [program, ...args], { env: ENV, stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    child.on('exit', () => ok(stderr));
  });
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
