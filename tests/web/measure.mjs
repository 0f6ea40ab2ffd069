// Figures of the web page for the README: its files and sizes (raw and
// gzip-compressed, as a server would send them), the time of its first
// picture after navigation began, the CPU that Chromium's renderer spends
// while the page rests on the start screen beside a bare page that shows a
// 40 px box 20 times a second (the floor of any page that draws at the
// movie's rate; the two in turn, twice), and the CPU of Chromium's
// processes while a game is played with the pointer moving 60 times a second.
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

// The CPU of the renderer processes of `browser` (those it started, and
// theirs) over `seconds` of its one page left alone, in per cent of a core.
async function restingCpu(browser) {
  const renderers = () => {
    const all = processes();
    const byPid = new Map(all.map((p) => [p.pid, p]));
    const root = browser.process().pid;
    const ours = (p) => {
      for (let q = p; q; q = byPid.get(q.parent))
        if (q.parent === root) return true;
      return false;
    };
    return all.filter((p) => p.kind === 'renderer' && ours(p));
  };
  const start = renderers();
  const began = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const elapsed = (Date.now() - began) / 1000;
  let cpu = 0;
  for (const p of renderers())
    cpu += (p.cpu - (start.find((s) => s.pid === p.pid)?.cpu ?? p.cpu)) / ticks;
  return 100 * cpu / elapsed;
}
const barePage = `<!doctype html><body style="margin:0;background:#ddd">
<canvas id="c" width="398" height="398"></canvas><script>
const c = document.getElementById('c').getContext('2d');
let n = 0;
setInterval(() => { c.fillStyle = n++ % 2 ? '#f80' : '#08f'; c.fillRect(20, 20, 40, 40); }, 50);
</script></body>`;
// Each page in a browser of its own, so that nothing else counts.
const resting = {game: 0, bare: 0};
for (let round = 0; round < 3; ++round) {
  const own = await launch();
  const start = await GamePage.open(own.browser, server.url('davizo.html'));
  await start.page.waitForFunction(() => performance.getEntriesByName('davizo-first-picture').length > 0);
  await new Promise((resolve) => setTimeout(resolve, 5000)); // the title
  const game = await restingCpu(own.browser);
  await own.close();
  const bareOwn = await launch();
  const page = await bareOwn.browser.newPage();
  await page.setContent(barePage);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const bare = await restingCpu(bareOwn.browser);
  await bareOwn.close();
  console.log(`resting, ${seconds} s: the page on its start screen ${game.toFixed(1)} per cent of a core ` +
              `in the renderer, a bare page ${bare.toFixed(1)}`);
  resting.game += game, resting.bare += bare;
}
console.log(`resting: the page / a bare page ${(resting.game / resting.bare).toFixed(2)}`);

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
