// node deflate.mjs <input> <output>: the input as one zlib stream at the best level.
// The launcher carries the page this way and inflates it when it writes the page.
import { readFileSync, writeFileSync } from 'node:fs';
import { deflateSync, constants } from 'node:zlib';

const [input, output] = process.argv.slice(2);
const plain = readFileSync(input);
const packed = deflateSync(plain, { level: constants.Z_BEST_COMPRESSION, memLevel: 9 });
writeFileSync(output, packed);
console.log(`${input}: ${plain.length} bytes, packed ${packed.length}`);
