// A timing log on the page: a file chosen with "Open a timing log", dropped on the page, or
// shared to the installed app (its worker keeps the file for the page: sw.js). It is read on the
// phone, never sent anywhere, by the command line's reader compiled into the page
// (page_log.cpp), in pieces: between them the page answers the keys. What it gives is shown under
// the screen, never over it: the summary, the columns read (and a choice of another, as
// --column), the refused lines, the laps as a table, and the CSV to save.
var VeltranoLog = (function () {
  'use strict';
  // A piece is read in a few milliseconds: a key typed meanwhile waits no longer.
  var kPiece = 64 * 1024;
  // A session has tens of laps; a log of a whole season shows a page of the table at a time.
  var kLapsShown = 1000;
  // Beyond this many, the refused lines are counted, not listed: a file that is no log at all
  // would otherwise list every line it has.
  var kRefusalsShown = 1000;
  // The laps kept for the table and the CSV: a season of every kart fits many times over, and a
  // phone's memory holds them (tens of bytes a lap, both forms of the CSV together).
  var kLapsKept = 1000000;
  // The longest part of a field that names a column in the choice.
  var kNameShown = 40;
  // Where the worker keeps a shared file, and the address it then opens (sw.js).
  var kShared = { cache: 'shared-log', key: 'log', search: '?shared-log' };

  var reading = null;  // the log being read: page_log.cpp gives it what it reads
  var sink = null;  // where page_log.cpp's calls go: the page's log, once made

  function element(tag, text, class_name) {
    var e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    if (class_name) e.className = class_name;
    return e;
  }

  function number_text(n) { return n.toLocaleString('en-US'); }

  // The CSV's lines, split as page_log.cpp writes them: each ends with a line end, and no field
  // holds a comma (lap numbers are digits, the rest plain numbers).
  function lines_of(text) {
    var lines = text.split('\n');
    lines.pop();
    return lines;
  }

  // Where the CSV's header (as `--option` gives it) has the lap, the lap time and the value worked
  // out; the lap -1 when the log numbers none.
  function fields_of(header_line, option) {
    var names = header_line.split(',');
    var worked_out = option === '--length' ? 'average speed' : 'track length';
    var at = function (starts) {
      return names.findIndex(function (name) { return name.indexOf(starts) === 0; });
    };
    return { names: names, lap: names.indexOf('lap'), time: at('lap time'), value: at(worked_out) };
  }

  // `parts`: { say(words), give_keys_back(), keep_screen_in_view() }.
  function make(parts) {
    var panel = document.getElementById('log');
    var chooser = document.getElementById('log-file');
    var title = document.getElementById('log-title');
    var progress = document.getElementById('log-progress');
    var progress_text = document.getElementById('log-progress-text');
    var value_line = document.getElementById('log-value');
    var summary = document.getElementById('log-summary');
    var columns_line = document.getElementById('log-columns');
    var column_choice = document.getElementById('log-column');
    var saves = document.getElementById('log-saves');
    var refused_title = document.getElementById('log-refused-title');
    var refused_list = document.getElementById('log-refused');
    var table = document.getElementById('log-table');
    var caption = table.querySelector('caption');
    var turns = document.getElementById('log-turns');
    var again = document.getElementById('log-again');
    var program_ready = false;
    var waiting_file = null;  // a file given before the program started
    var milliseconds_choice = document.getElementById('log-milliseconds');
    var shown = null;  // the log shown: { file, how, waits_for_value, result }

    // --- What is read ---

    // A read of `file` as `how` says: { column: --column's text ("" for none), milliseconds:
    // --milliseconds }. Without a value on the screen the page says which key gives one, once:
    // `again` is a look whether the screen has one now.
    function read(file, how, again) {
      var at = Module._page_log_piece(how.column.length + 1);
      HEAPU8.set(new TextEncoder().encode(how.column + '\0'), at);
      var result = {
        name: file.name || 'shared text', option: '', value: '', metric: false,
        first_fields: [], header: false, lap_time: -1, lap: -1,
        csv: [], comma_csv: [], lines: [], header_line: null, fields: null, refusals: [], refused_count: 0,
        best: null, best_rows: [], summary: '', failed: '',
      };
      reading = result;
      if (Module._page_log_start(at, how.milliseconds ? 1 : 0) !== 0) {
        reading = null;
        if (again) return;
        show_log(file, how, result);
        shown.waits_for_value = true;
        panel.dataset.state = 'no value';
        value_line.textContent = 'The laps are worked out with the track length or the average speed ' +
          'on the screen: give the track length with key 3, or the average speed with key 2. The log is ' +
          'read as soon as one is given.';
        parts.say('Timing log ' + result.name + ': ' + value_line.textContent);
        return;
      }
      show_log(file, how, result);
      panel.dataset.state = 'reading';
      progress.hidden = false;
      progress.max = file.size;
      progress.value = 0;
      progress_text.textContent = 'Reading ' + result.name + ' (' + number_text(file.size) + ' bytes)';
      parts.say('Reading the timing log ' + result.name);
      pieces(file, result);
    }

    function show_log(file, how, result) {
      shown = { file: file, how: how, waits_for_value: false, result: result };
      panel.hidden = false;
      title.textContent = 'Timing log: ' + result.name;
      clear_shown();
    }

    // Piece after piece, each awaited: the page's events (the keys) come in between.
    function pieces(file, result) {
      var offset = 0;
      function next() {
        if (reading !== result) return;  // another log took its place
        if (offset >= file.size) {
          Module._page_log_finish();
          return;
        }
        file.slice(offset, offset + kPiece).arrayBuffer().then(function (buffer) {
          if (reading !== result) return;
          var bytes = new Uint8Array(buffer);
          HEAPU8.set(bytes, Module._page_log_piece(bytes.length));
          offset += bytes.length;
          progress.value = offset;
          progress_text.textContent = 'Reading ' + result.name + ': ' + Math.floor(100 * offset / file.size) + '%';
          if (Module._page_log_take(bytes.length) !== 0) offset = file.size;  // nothing more is answered
          if (result.lines.length > kLapsKept) {
            Module._page_log_stop();
            reading = null;
            result.failed = 'This log has more than ' + number_text(kLapsKept) + ' laps, more than the page ' +
              'keeps; the command line reads a log of any length.';
            show_result(result);
            return;
          }
          next();
        }, function (error) {
          if (reading !== result) return;
          Module._page_log_stop();
          reading = null;
          result.failed = 'The file could not be read: ' + error.message;
          show_result(result);
        });
      }
      next();
    }

    function clear_shown() {
      [summary, columns_line, refused_list, turns].forEach(function (e) { e.replaceChildren(); });
      value_line.textContent = '';
      column_choice.replaceChildren();
      column_choice.parentElement.hidden = true;
      milliseconds_choice.closest('p').hidden = true;
      saves.hidden = true;
      refused_title.hidden = true;
      table.hidden = true;
      again.hidden = false;
    }

    // --- What page_log.cpp gives ---

    sink = {
      started: function (option, value, metric) {
        reading.option = option;
        reading.value = value;
        reading.metric = metric;
      },
      given: function (rows, comma_rows, refusals) {
        var r = reading;
        if (rows !== '') {
          r.csv.push(rows);
          r.comma_csv.push(comma_rows);
          var lines = lines_of(rows);
          if (r.header_line === null) {
            r.header_line = lines.shift();
            r.fields = fields_of(r.header_line, r.option);
          }
          var time_at = r.fields.time;
          for (var i = 0; i < lines.length; ++i) {
            var time = Number(lines[i].split(',')[time_at]);
            if (r.best === null || time < r.best) {
              r.best = time;
              r.best_rows = [];
            }
            if (time === r.best) r.best_rows.push(r.lines.length);
            r.lines.push(lines[i]);
          }
        }
        if (refusals !== '') {
          lines_of(refusals).forEach(function (line) {
            ++r.refused_count;
            if (r.refusals.length < kRefusalsShown) r.refusals.push(line.replace(/^veltrano: /, ''));
          });
        }
      },
      first_field: function (text) { reading.first_fields.push(text); },
      first_line: function (header, lap_time, lap) {
        reading.header = header;
        reading.lap_time = lap_time;
        reading.lap = lap;
      },
      ended: function (text) {
        var r = reading;
        reading = null;
        r.summary = text;
        show_result(r);
      },
      failed: function (why) {
        var r = reading;
        reading = null;
        r.failed = 'The log is too large for this page (' + why + '); the command line reads a log of any length.';
        show_result(r);
      },
    };

    // --- What is shown ---

    function show_result(r) {
      progress.hidden = true;
      panel.dataset.state = r.failed ? 'failed' : 'read';
      if (r.failed) {
        progress_text.textContent = r.failed;
        parts.say(r.failed);
        return;
      }
      var worked_out = r.option === '--length' ? 'average speed' : 'track length';
      var given = r.option === '--length' ? 'the track length (key 3)' : 'the average speed (key 2)';
      progress_text.textContent = 'Read ' + r.name + ': ' + number_text(r.lines.length) +
        (r.lines.length === 1 ? ' lap' : ' laps') + (r.refused_count > 0 ? ', ' + number_text(r.refused_count) +
        (r.refused_count === 1 ? ' line refused' : ' lines refused') : '') + '.';
      value_line.textContent = 'Each lap\'s ' + worked_out + ' is worked out from ' + given + ' on the screen, ' +
        r.value + ', as the command line\'s ' + (r.metric ? '--metric ' : '') + r.option + ' does.';
      summary.textContent = r.summary;
      milliseconds_choice.checked = shown.how.milliseconds;
      milliseconds_choice.closest('p').hidden = false;
      show_columns(r);
      show_refusals(r);
      show_laps(r, 0);
      saves.hidden = r.header_line === null;
      parts.say(progress_text.textContent + '\n' + r.summary.trim() +
                (r.refused_count > 0 ? '\nRefused: ' + r.refusals[0] : ''));
    }

    function column_name(r, i) {
      var name = r.first_fields[i];
      if (name.length > kNameShown) name = name.slice(0, kNameShown) + '\u2026';
      return r.header ? '"' + name + '"' : 'first value ' + name;
    }

    function show_columns(r) {
      if (r.first_fields.length === 0) return;
      if (r.lap_time >= 0) {
        columns_line.textContent = 'Lap times from column ' + (r.lap_time + 1) + ', ' + column_name(r, r.lap_time) +
          (r.lap >= 0 ? '; lap numbers from column ' + (r.lap + 1) + ', ' + column_name(r, r.lap) : '') +
          (shown.how.column ? ' (chosen, as --column ' + shown.how.column + ')' : '') + '.';
      } else {
        columns_line.textContent = 'The lap times\' column is not known: choose it below.';
      }
      if (r.first_fields.length < 2 && !shown.how.column) return;
      var none = element('option', r.header ? 'as the header names it' : 'none chosen');
      none.value = '';
      column_choice.appendChild(none);
      r.first_fields.forEach(function (field, i) {
        var option = element('option', 'column ' + (i + 1) + ', ' + column_name(r, i));
        option.value = String(i + 1);
        column_choice.appendChild(option);
      });
      column_choice.value = shown.how.column;
      column_choice.parentElement.hidden = false;
    }

    function show_refusals(r) {
      if (r.refused_count === 0) return;
      refused_title.hidden = false;
      refused_title.textContent = 'Refused lines: ' + number_text(r.refused_count);
      r.refusals.forEach(function (line) { refused_list.appendChild(element('li', line)); });
      if (r.refused_count > r.refusals.length)
        refused_list.appendChild(element('li', 'and ' + number_text(r.refused_count - r.refusals.length) + ' more'));
    }

    // The laps from `first` (a multiple of kLapsShown), as a table: the lap, its time and what it
    // works out to, the command line's own fields; the best lap marked.
    function show_laps(r, first) {
      if (r.header_line === null || r.lines.length === 0) return;
      var names = r.fields.names;
      var with_lap = r.fields.lap >= 0;
      var columns = (with_lap ? [r.fields.lap] : []).concat([r.fields.time, r.fields.value]);
      var head = element('tr');
      columns.forEach(function (c) {
        var th = element('th', names[c]);
        th.scope = 'col';
        head.appendChild(th);
      });
      table.tHead.replaceChildren(head);
      var best = {};
      r.best_rows.forEach(function (i) { best[i] = true; });
      var body = document.createDocumentFragment();
      var last = Math.min(r.lines.length, first + kLapsShown);
      for (var i = first; i < last; ++i) {
        var fields = r.lines[i].split(',');
        var row = element('tr', undefined, best[i] ? 'best' : '');
        columns.forEach(function (c, k) {
          var cell = element(with_lap && k === 0 ? 'th' : 'td');
          if (cell.tagName === 'TH') cell.scope = 'row';
          cell.appendChild(element('span', fields[c], 'field'));
          if (best[i] && c === r.fields.time) cell.appendChild(element('strong', ' best', 'mark'));
          row.appendChild(cell);
        });
        body.appendChild(row);
      }
      table.tBodies[0].replaceChildren(body);
      table.hidden = false;
      caption.textContent = 'Laps' + (r.lines.length > kLapsShown ? ' ' + number_text(first + 1) + ' to ' +
        number_text(last) + ' of ' + number_text(r.lines.length) : '') + ', the best marked';
      turns.replaceChildren();
      if (r.lines.length > kLapsShown) {
        var turn = function (label, to) {
          var button = element('button', label);
          button.type = 'button';
          button.disabled = to < 0 || to >= r.lines.length;
          button.addEventListener('click', function () { show_laps(r, to); });
          turns.appendChild(button);
        };
        turn('Earlier laps', first - kLapsShown);
        turn('Later laps', first + kLapsShown);
        turn('The best lap', r.best_rows.length > 0 ? r.best_rows[0] - r.best_rows[0] % kLapsShown : -1);
      }
    }

    // The CSV as the command line writes it, with --decimal-comma too: for a spreadsheet that
    // reads a decimal comma, ";" between fields and a comma for the point.
    function save(decimal_comma) {
      var r = shown.result;
      forget_saved();
      saved_url = URL.createObjectURL(new Blob(decimal_comma ? r.comma_csv : r.csv, { type: 'text/csv' }));
      var link = element('a');
      link.href = saved_url;
      link.download = r.name.replace(/\.[^.]*$/, '') + (decimal_comma ? '-laps-decimal-comma.csv' : '-laps.csv');
      link.click();
    }
    // The last file saved stays until the next is, or the log is closed: a download may start
    // after the click has returned.
    var saved_url = null;
    function forget_saved() {
      if (saved_url !== null) URL.revokeObjectURL(saved_url);
      saved_url = null;
    }

    // --- Where a log comes from ---

    function open(file) {
      if (!program_ready) {
        waiting_file = file;
        return;
      }
      read(file, { column: '', milliseconds: false });
      // What it needs next in view: the log, or the message that asks for a value, the screen
      // above it where the value is typed.
      if (shown.waits_for_value) value_line.scrollIntoView({ block: 'nearest' });
      else panel.scrollIntoView({ block: 'start' });
    }

    // A key under the screen, among those that scroll when the keys have one line only, before
    // Larger text; a tap on it leaves the focus (and the phone's keyboard) where it was.
    var opener = element('button', 'Open a timing log');
    opener.type = 'button';
    opener.id = 'log-open';
    var more = document.getElementById('more-keys') || document.getElementById('keys');
    more.insertBefore(opener, more.querySelector('.larger'));
    opener.addEventListener('pointerdown', function (e) { e.preventDefault(); });
    opener.addEventListener('click', function () { chooser.click(); });
    chooser.addEventListener('change', function () {
      if (chooser.files.length > 0) open(chooser.files[0]);
      chooser.value = '';
    });
    column_choice.addEventListener('change', function () {
      if (shown) read(shown.file, { column: column_choice.value, milliseconds: shown.how.milliseconds });
    });
    milliseconds_choice.addEventListener('change', function () {
      if (shown) read(shown.file, { column: shown.how.column, milliseconds: milliseconds_choice.checked });
    });
    again.addEventListener('click', function () {
      if (shown) read(shown.file, shown.how);
    });
    document.getElementById('log-save').addEventListener('click', function () { save(false); });
    document.getElementById('log-save-comma').addEventListener('click', function () { save(true); });
    document.getElementById('log-back').addEventListener('click', back);
    document.getElementById('log-close').addEventListener('click', function () {
      if (reading !== null) Module._page_log_stop();
      reading = null;
      forget_saved();
      shown = null;
      panel.hidden = true;
      back();
    });
    function back() {
      parts.keep_screen_in_view();
      parts.give_keys_back();
    }
    // Esc in the log's own controls leaves them, as from a dialog: it never ends the run.
    panel.addEventListener('keydown', function (e) {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      back();
    });

    function has_files(e) {
      return e.dataTransfer && Array.prototype.indexOf.call(e.dataTransfer.types, 'Files') >= 0;
    }
    window.addEventListener('dragover', function (e) {
      if (!has_files(e)) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
      document.body.classList.add('dropping');
    });
    window.addEventListener('dragleave', function (e) {
      if (e.relatedTarget === null) document.body.classList.remove('dropping');
    });
    window.addEventListener('drop', function (e) {
      document.body.classList.remove('dropping');
      if (!has_files(e)) return;
      e.preventDefault();
      if (e.dataTransfer.files.length > 0) open(e.dataTransfer.files[0]);
    });

    // A file shared to the app: the worker kept it, and opened the app at kShared.search.
    function take_shared() {
      if (location.search !== kShared.search || typeof caches === 'undefined') return;
      history.replaceState(null, '', location.pathname);
      caches.open(kShared.cache).then(function (cache) {
        return cache.match(kShared.key).then(function (response) {
          if (!response) return null;
          var name = decodeURIComponent(response.headers.get('x-file-name') || 'shared text');
          return response.blob().then(function (blob) {
            cache.delete(kShared.key);
            return new File([blob], name);
          });
        });
      }).then(function (file) {
        if (file) open(file);
      }).catch(function () { /* nothing kept: nothing to read */ });
    }
    take_shared();

    // A tap or a click on the log's buttons leaves the focus where it was, as one on a key
    // does: the keys typed next still go to the screen, and the phone's keyboard stays.
    panel.addEventListener('pointerdown', function (e) {
      if (e.target.closest('button')) e.preventDefault();
    });

    return {
      // The log is shown and scrolled to: its top above the middle of what is in view.
      in_view: function () {
        if (panel.hidden) return false;
        var view = window.visualViewport;
        var middle = view ? view.offsetTop + view.height / 2 : window.innerHeight / 2;
        return panel.getBoundingClientRect().top < middle;
      },
      // The program has started: a file given before is read now.
      program_started: function () {
        if (program_ready) return;
        program_ready = true;
        if (waiting_file !== null) open(waiting_file);
        waiting_file = null;
      },
      // The program stopped to wait: a log that waits for a length or a speed is read once the
      // screen has one.
      program_stopped: function () {
        if (shown !== null && shown.waits_for_value && reading === null) read(shown.file, shown.how, true);
      },
      open: open,
      chooser: chooser,
    };
  }

  return {
    make: make,
    // Called by page_log.cpp, for the log being read.
    started: function (option, value, metric) { sink.started(option, value, metric); },
    given: function (rows, comma_rows, refusals) { sink.given(rows, comma_rows, refusals); },
    first_field: function (text) { sink.first_field(text); },
    first_line: function (header, lap_time, lap) { sink.first_line(header, lap_time, lap); },
    ended: function (summary) { sink.ended(summary); },
    failed: function (why) { sink.failed(why); },
  };
})();
