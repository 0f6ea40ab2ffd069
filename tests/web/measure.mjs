// Figures of the web page for the README: its files and sizes (raw and
// gzip-compressed, as a server would send them), the time of its first
// picture after navigation began, and the CPU that Chromium's processes
// spend while a game is played with the pointer moving 60 times a second.
//
//   node tests/web/measure.mjs [SECONDS]   (DAVIZO_WEB_DIR: the page's folder)

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {GamePage, launch} from './lib/browser.mjs';
import {serve} from './lib/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = process.env.DAVIZO_WEB_DIR ?? path.resolve(here, '..', '..', 'build-web');
const seconds = Number(process.argv[2] ?? 10);

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const files = ['davizo.html', 'davizo.js', 'davizo.wasm', 'davizo.png',
               ...fs.readdirSync(path.join(webDir, 'fonts')).map((f) => `fonts/${f}`)];
let total = 0, totalGzip = 0;
console.log('| File | Size | gzip -9 |\n|---|---|---|');
for (const file of files) {
  const bytes = fs.readFileSync(path.join(webDir, file));
  const gzip = zlib.gzipSync(bytes, {level: 9}).length;
  total += bytes.length, totalGzip += gzip;
  console.log(`| ${file} | ${kb(bytes.length)} | ${kb(gzip)} |`);
}
console.log(`| all | ${kb(total)} | ${kb(totalGzip)} |\n`);

const server = await serve(webDir);
const chromium = await launch();
const ticks = Number(execFileSync('getconf', ['CLK_TCK']).toString());

// The first picture, on a page loaded afresh (nothing cached) each time.
const firsts = [];
for (let i = 0; i < 7; ++i) {
  const page = await chromium.browser.newPage();
  await page.setCacheEnabled(false);
  await page.goto(server.url('davizo.html'), {waitUntil: 'load'});
  await page.waitForFunction(() => performance.getEntriesByName('davizo-first-picture').length > 0);
  firsts.push(await page.evaluate(() => performance.getEntriesByName('davizo-first-picture')[0].startTime));
  await page.close();
}
firsts.sort((a, b) => a - b);
console.log(`first picture after navigation began: median ${firsts[3].toFixed(0)} ms ` +
            `(${firsts[0].toFixed(0)}-${firsts[6].toFixed(0)} ms over 7 loads)`);

// Chromium's processes by kind, with their CPU time so far (clock ticks).
function processes() {
  const browserPid = chromium.browser.process().pid;
  const found = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');
      if (Number(entry) !== browserPid && !cmdline.includes(`--user-data-dir=`)) continue;
      if (!cmdline.includes('chromium')) continue;
      const kind = Number(entry) === browserPid ? 'browser'
        : (cmdline.match(/--type=([a-z-]+)/) ?? [, 'other'])[1];
      found.push({pid: Number(entry), parent, kind, cpu: Number(fields[11]) + Number(fields[12])});
    } catch {
      // Gone meanwhile.
    }
  }
  return found;
}

const game = await GamePage.open(chromium.browser, server.url('davizo.html'));
await game.page.waitForFunction(() => performance.getEntriesByName('davizo-first-picture').length > 0);
await new Promise((resolve) => setTimeout(resolve, 4500)); // the title
await game.click(372.45, 319.5);
await game.click(250, 140);
await game.page.keyboard.type('100');
await game.click(440.85, 249.35);
// CPU per kind of process over `work`, in seconds and per cent of a core.
async function cpuOver(what, work) {
  const start = processes();
  const began = Date.now();
  await work(began);
  const elapsed = (Date.now() - began) / 1000;
  const end = processes();
  const byKind = {};
  for (const p of end) {
    const before = start.find((s) => s.pid === p.pid)?.cpu ?? 0;
    byKind[p.kind] = (byKind[p.kind] ?? 0) + (p.cpu - before) / ticks;
  }
  console.log(`${what}, ${elapsed.toFixed(1)} s:`);
  for (const [kind, cpu] of Object.entries(byKind).sort()) {
    if (cpu > 0)
      console.log(`  ${kind}: ${cpu.toFixed(2)} s of CPU, ${(100 * cpu / elapsed).toFixed(1)} per cent of a core`);
  }
}

await cpuOver('playing, the pointer moving 60 times a second', async (began) => {
  for (let frame = 0; Date.now() - began < seconds * 1000;) {
    const t = frame++ / 60;
    await game.move(275 + 200 * Math.sin(t * 1.3), 200 + 120 * Math.sin(t * 2.1));
    const next = began + frame * (1000 / 60);
    await new Promise((resolve) => setTimeout(resolve, Math.max(0, next - Date.now())));
  }
});
await cpuOver('playing, the pointer still',
              () => new Promise((resolve) => setTimeout(resolve, seconds * 1000)));
if (game.problems.length) console.log('problems on the page:', game.problems);
await game.page.close();
await chromium.close();
await server.close();
