// Where the screen and the keys go, and the text's size, for a viewport: the arrangements a
// phone gets, what holds for every size, and each threshold between two sizes either side.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const layout = createRequire(import.meta.url)('../page_layout.js');

const kAdvance = 0.602;  // DejaVu Sans Mono's, per px of font size
const kTouchKeys = 15;   // a touch screen's keys, "Larger text" left out
// A touch screen's view of `width` by `height`; `more` changes what it holds.
const touch_view = (width, height, more = {}) => ({
  width, height, keys: kTouchKeys, hint_cells: 0, notice_width: 0, char_width: kAdvance, ...more,
});
// The screen's size, its frame included, at `font`.
const screen_size = (font) => ({ width: font * (80 * kAdvance + 0.6) + 4, height: font * 30.6 + 4 });

test('a phone held each way: the keys beside the screen when it is wider than the rows need', () => {
  // [viewport, arrangement, keys a line, lines of keys, a row's height (px) to 0.1]
  const kCases = [
    [[844, 390], 'beside', 2, 8, 14.8],   // a phone sideways: the rows fit the height
    [[802, 293], 'beside', 3, 5, 11.0],   // 20:7.3, the most elongated of the list
    [[640, 360], 'beside', 3, 5, 11.9],
    [[390, 844], 'below', 8, 2, 9.3],     // upright: the rows fit the width
    [[320, 568], 'below', 6, 3, 7.6],
    [[360, 298], 'below', 6, 3, 5.5],     // a cover screen, wider than tall
    [[1028, 876], 'below', 15, 1, 24.0],  // a foldable opened: the largest text, in one line of keys
  ];
  for (const [[width, height], arrangement, columns, lines, row] of kCases) {
    const got = layout.arrange(touch_view(width, height));
    assert.deepEqual([got.arrangement, got.columns, got.lines, Number(got.row.toFixed(1))],
                     [arrangement, columns, lines, row], `${width}x${height}`);
  }
});

test('every size from below the smallest cover screen to a desktop: the screen and the keys fit, the text as large as the room', () => {
  for (let width = 300; width <= 1400; width += 13) {
    for (let height = 290; height <= 1300; height += 17) {
      for (const more of [{}, { notice_width: 300 }, { keys: 3, hint_cells: 5 }]) {
        const view = touch_view(width, height, more);
        const got = layout.arrange(view);
        const at = `${width}x${height} ${JSON.stringify(more)}`;
        const keys = got.keys_height;
        const screen = screen_size(got.font);
        // The keys: a thumb's size, as many cells as keys, within the page.
        assert.ok(got.cell >= 44 && got.columns * got.lines >= view.keys + (got.larger_key ? 1 : 0), at);
        assert.ok(got.keys_width <= width - 8 + 1e-9, `${at}: keys ${got.keys_width} wide`);
        if (more.notice_width) assert.ok(got.notice_height >= 44, at);
        // The screen: in the room the keys leave, which fits the page beside them.
        assert.ok(screen.width <= got.room.width && screen.height <= got.room.height, `${at}: ${JSON.stringify([screen, got.room])}`);
        if (got.arrangement === 'below') {
          assert.ok(got.room.height + keys + 12 <= height + 1e-9 && got.room.width <= width - 8, at);
        } else {
          assert.ok(got.room.width + got.keys_width + 12 <= width + 1e-9 && got.room.height <= height - 8 && keys <= height - 8, at);
        }
        // As large as the room allows: it fills one way, or is as large as text gets.
        const fills = Math.min(got.room.width - screen.width, got.room.height - screen.height) < 2;
        assert.ok(fills || got.font === 20, `${at}: ${got.font} px leaves room both ways`);
        // Larger text where a row is small, and then a row at least 12 px.
        assert.equal(got.larger_key, got.row < 10, `${at}: a row of ${got.row} px`);
        if (got.larger_key) assert.ok(got.larger_font * 1.2 >= 12 && got.larger_font > got.font, at);
      }
    }
  }
});

test('"Larger text" comes at a row under 10 px, and makes it as large as the device turned', () => {
  // [viewport, the key shows, a row with larger text (px) to 0.1]: widths either side of 10 px
  const kCases = [
    [[414, 896], true, 15.7],   // a row of 9.9 px
    [[420, 896], false, null],  // 10.0 px
    [[320, 568], true, 12.0],   // turned, the row would be 10.1: never under 12
    [[360, 298], true, 12.0],
  ];
  for (const [[width, height], shows, larger_row] of kCases) {
    const got = layout.arrange(touch_view(width, height));
    assert.equal(got.larger_key, shows, `${width}x${height}: a row of ${got.row} px`);
    if (shows) assert.equal(Number((got.larger_font * 1.2).toFixed(1)), larger_row, `${width}x${height}`);
  }
  // The key itself takes a cell: counted before the text is sized.
  const upright = layout.arrange(touch_view(320, 568));
  assert.equal(upright.columns * upright.lines >= kTouchKeys + 1, true);
});

test('the text is never larger than 20 px, however large the window', () => {
  assert.equal(layout.arrange(touch_view(2560, 1440)).font, 20);
  assert.ok(layout.arrange(touch_view(800, 500)).font < 20);
});

test('afloat over the phone\'s keyboard: the grid while it takes half of what is left, else one line', () => {
  // [width, the height the keyboard leaves, mode, height]: the grid of 640 px is two lines, 100 px
  const kCases = [
    [640, 200, 'grid', 100],
    [640, 199, 'line', 52],
    [844, 104, 'grid', 52],    // one line of all 16 keys
    [844, 103, 'line', 52],
    [320, 296, 'grid', 148],   // a small phone upright: three lines
    [320, 295, 'line', 52],
  ];
  for (const [width, visible, mode, height] of kCases) {
    const got = layout.afloat(width, visible, kTouchKeys + 1);
    assert.deepEqual([got.mode, got.height], [mode, height], `${width}x${visible}`);
  }
});

test('a text takes the cells of a line of keys its width needs', () => {
  // [width (px), cells]: a cell is a key of 44 px and the gap of 4 after it
  const kCases = [[1, 1], [44, 1], [45, 2], [92, 2], [93, 3], [216, 5]];
  for (const [width, cells] of kCases) assert.equal(layout.cells_for(width), cells, String(width));
});
