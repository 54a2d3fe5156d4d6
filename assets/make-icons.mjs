// Regenerates the icon files beside this script from icon.svg, using Debian's Chromium
// to draw the SVG at each size. The outputs are committed, so a build needs no image tools.
// Usage: node assets/make-icons.mjs
import { chromium } from 'playwright-core';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const HERE = new URL('.', import.meta.url).pathname;
const svg = readFileSync(join(HERE, 'icon.svg'), 'utf8');

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--no-first-run'],
});

async function png(size) {
  const page = await browser.newPage({ viewport: { width: size, height: size } });
  await page.setContent(`<style>html,body{margin:0;background:transparent}svg{display:block;width:${size}px;height:${size}px}</style>${svg}`);
  const bytes = await page.screenshot({ omitBackground: true });
  await page.close();
  return bytes;
}

// An .ico whose images are stored as PNG, as Windows Vista and later read them.
function ico(images) {
  const header = Buffer.alloc(6 + 16 * images.length);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(images.length, 4);
  let offset = header.length;
  images.forEach(({ size, bytes }, i) => {
    const at = 6 + 16 * i;
    header.writeUInt8(size % 256, at);
    header.writeUInt8(size % 256, at + 1);
    header.writeUInt16LE(1, at + 4);   // colour planes
    header.writeUInt16LE(32, at + 6);  // bits per pixel
    header.writeUInt32LE(bytes.length, at + 8);
    header.writeUInt32LE(offset, at + 12);
    offset += bytes.length;
  });
  return Buffer.concat([header, ...images.map((i) => i.bytes)]);
}

for (const [name, size] of [['icon-192.png', 192], ['icon-512.png', 512], ['apple-touch-icon.png', 180]]) {
  writeFileSync(join(HERE, name), await png(size));
}
const small = [];
for (const size of [16, 32, 48]) small.push({ size, bytes: await png(size) });
writeFileSync(join(HERE, 'favicon.ico'), ico(small));
// The programs' own icon: six sizes, the Windows shell picks the one it needs.
const program = [];
for (const size of [16, 32, 48, 64, 128, 256]) program.push({ size, bytes: await png(size) });
writeFileSync(join(HERE, 'pondrix.ico'), ico(program));
await browser.close();
console.log('icons written');
