// The page test's figures as the table in doc/web.md, written there between its two marks.
import fs from 'node:fs';

const kBegin = '<!-- figures: written by the page test -->';
const kEnd = '<!-- end of figures -->';

const ms = (value) => `${Math.round(value)} ms`;
const bytes = (value) => value.toLocaleString('en-US');
const px = (value) => value.toFixed(1);

export function figure_table(f) {
  return [
    `Measured by the browser tests, chromium ${f.chromium} headless, ${f.date}; one run, so`,
    'timings vary by a frame or two (`bench/record` takes medians).',
    '',
    '| measurement | figure |',
    '|---|---|',
    `| page size, gzipped (whole file) | ${bytes(f.page_gzipped_bytes)} bytes, ${(f.page_gzipped_bytes / 1024).toFixed(1)} KiB (${bytes(f.page_bytes)} bytes plain) |`,
    `| first screen painted, from disk / from a local server | ${ms(f.first_screen_paint_ms_file)} / ${ms(f.first_screen_paint_ms_http)} |`,
    `| a static page of the same text painted, from disk / from a local server | ${ms(f.static_page_paint_ms_file)} / ${ms(f.static_page_paint_ms_http)} |`,
    `| program started (its first update shown), from disk / from a local server | ${ms(f.program_started_ms_file)} / ${ms(f.program_started_ms_http)} |`,
    `| script run while waiting 5 s for a key; timers, frames, style and layout passes | ${f.waiting_5s_script_ms} ms; none |`,
    `| main-thread task time in those 5 s: at the menu / focused on a phone / an empty page | ${f.waiting_5s_main_thread_ms} / ${f.waiting_5s_focused_phone_main_thread_ms} / ${f.empty_page_5s_main_thread_ms} ms |`,
    `| a row's height on a phone: sideways (844x390) / upright (390x844) / upright with larger text | ${px(f.cell_height_sideways_px)} / ${px(f.cell_height_upright_px)} / ${px(f.cell_height_upright_larger_px)} px |`,
    `| the smallest key or button, upright, sideways, keyboard up and on a desktop | ${px(f.smallest_key_px)} px |`,
  ].join('\n');
}

// The figures that only a run of every page test has.
export function missing(figures) {
  return ['page_bytes', 'first_screen_paint_ms_http', 'static_page_paint_ms_http',
    'empty_page_5s_main_thread_ms', 'cell_height_upright_larger_px', 'smallest_key_px'].filter((name) => !(name in figures));
}

// The device walk's figures: the smallest phone and the widest (for its shape), each both
// ways, and the range over the whole list.
export function device_table(f) {
  const entries = Object.entries(f.devices).map(([key, d]) => {
    const [name, way] = key.split('|');
    return { name, way, ...d };
  });
  const phones = entries.filter((d) => d.keyboard_up_keys !== undefined);
  const by = (score) => phones.reduce((a, b) => (score(b) > score(a) ? b : a));
  const smallest = by((d) => -d.width * d.height);
  const widest = by((d) => d.width / d.height);
  const both_ways = (name) => entries.filter((d) => d.name === name);
  const keys = (d) => `${d.arrangement}, ${d.columns} a line`;
  const larger = (d) => (d.larger_row === undefined ? 'not offered' : `${px(d.larger_row)} px`);
  const line = (what, d) => `| ${what}, ${d.name} ${d.way} | ${d.width}x${d.height} | ${keys(d)} | ${px(d.row)} px | ${larger(d)} | ${d.keyboard_up_keys} | ${px(d.smallest_key)} px |`;
  const rows_down = entries.map((d) => d.row);
  return [
    `Measured by the device walk, chromium ${f.chromium} headless: ${entries.length} ways of holding`,
    `the ${new Set(entries.map((d) => d.name)).size} devices of playwright-core's list, each with every check passed.`,
    '',
    '| device | viewport | keys | a row | with larger text | keys with the keyboard up | smallest key |',
    '|---|---|---|---|---|---|---|',
    ...both_ways(smallest.name).map((d) => line('the smallest phone (by area)', d)),
    ...both_ways(widest.name).map((d) => line('the widest phone (for its height)', d)),
    `| every device, both ways | | | ${px(Math.min(...rows_down))} to ${px(Math.max(...rows_down))} px | | | ${px(Math.min(...entries.map((d) => d.smallest_key)))} px |`,
  ].join('\n');
}

// Writes `table(figures)` into `doc` between the marks named `marks`: "figures" (the page test's)
// or "devices" (the device walk's).
export function write_into(doc, figures, table = figure_table, marks = 'figures') {
  const kMarks = {
    figures: ['<!-- figures: written by the page test -->', '<!-- end of figures -->', () => missing(figures)],
    devices: ['<!-- device figures: written by the device walk -->', '<!-- end of device figures -->', () => []],
  };
  const [begin_mark, end_mark, lacking] = kMarks[marks];
  if (lacking().length > 0)
    throw new Error(`not every page test ran (no ${lacking().join(', ')}): ${doc} left as it was`);
  const text = fs.readFileSync(doc, 'utf8');
  const begin = text.indexOf(begin_mark);
  const end = text.indexOf(end_mark);
  if (begin < 0 || end < begin) throw new Error(`${doc} has no ${marks} marks`);
  fs.writeFileSync(doc, text.slice(0, begin + begin_mark.length) + '\n' + table(figures) + '\n' + text.slice(end));
}
