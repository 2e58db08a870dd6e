// The studio page: shows the folder that `petkit studio` serves, sends it
// pictures and the author text, and asks it to pack. The page holds no rule
// of the pet format: the studio judges every name and every picture, and
// the page shows what it says, in the words it serves.
'use strict';

(() => {
  const POLL_MS = 400;
  const KEY_ITEM = 'petkit-studio-key';

  const $ = (selector, root = document) => root.querySelector(selector);

  // What the page knows.
  let language = preferredLanguage();
  let words = {};
  let view = null; // the latest /api/state
  let pictures = new Map(); // frame → object URL of its PNG, for view's marker
  let closed = false;
  let authorShown = null; // the author text last put in the field
  let step = 0; // the preview's step, counted on; each row shows step modulo its frames
  let animation = null;
  const tiles = []; // frame → its tile
  const previews = []; // {row, element, image, frames}

  // The key comes in the address's fragment, which no browser sends to any
  // server. It is kept in this tab's session storage and taken out of the
  // address bar, so that it is in no history, bookmark or Referer, and sent
  // with every request as X-Studio-Key: never as a cookie, which a browser
  // sends to every server on 127.0.0.1.
  function takeKey() {
    const match = /^#key=([0-9a-f]+)$/.exec(location.hash);
    if (match) {
      sessionStorage.setItem(KEY_ITEM, match[1]);
      history.replaceState(null, '', location.pathname);
    }
    return sessionStorage.getItem(KEY_ITEM) || '';
  }
  const key = takeKey();

  function preferredLanguage() {
    const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return first.toLowerCase().startsWith('ja') ? 'ja' : 'en';
  }

  function otherLanguage() {
    return language === 'ja' ? 'en' : 'ja';
  }

  function word(key) {
    return Object.prototype.hasOwnProperty.call(words, key) ? words[key] : key;
  }

  // A word with its {0} filled.
  function fill(key, value) {
    return word(key).replace('{0}', String(value));
  }

  function make(tag, attributes = {}, text = '') {
    const element = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) {
      element.setAttribute(name, value);
    }
    if (text) {
      element.textContent = text;
    }
    return element;
  }

  function list(items) {
    return new Intl.ListFormat(language, { type: 'conjunction' }).format(items);
  }

  // A message about a picture the user gave, as a sentence: most of the
  // studio's verdicts on a picture say what it is without naming it ("is
  // 32×32; …"), so its name goes before them.
  function about(name, message) {
    const text = (message && message.text) || '';
    const id = (message && message.id) || '';
    if (!name || text.startsWith(name) || id.includes('subject') || id.startsWith('studio_')) {
      return text;
    }
    return `${name} ${text}`;
  }

  // Talking to the studio.

  function lost(yes) {
    $('#lost').hidden = !yes;
  }

  // The studio did not answer at all.
  class Lost extends Error {}

  async function request(url, options = {}) {
    try {
      const response = await fetch(url, {
        cache: 'no-store',
        credentials: 'omit',
        ...options,
        headers: { 'X-Studio-Key': key, ...(options.headers || {}) },
      });
      lost(false);
      return response;
    } catch {
      lost(!closed);
      throw new Lost(url);
    }
  }

  async function call(method, route, body) {
    const url = `${route}${route.includes('?') ? '&' : '?'}lang=${language}`;
    const response = await request(url, { method, body });
    const type = response.headers.get('Content-Type') || '';
    if (type.startsWith('application/json')) {
      return { status: response.status, data: await response.json() };
    }
    // The locks refuse in a line of plain text.
    return { status: response.status, data: { refused: { text: await response.text() } } };
  }

  function background(separator) {
    return $('#background-use').checked
      ? `${separator}background=${$('#background').value.replace('#', '')}`
      : '';
  }

  function working(yes) {
    $('#working').hidden = !yes;
    document.body.toggleAttribute('aria-busy', yes);
  }

  // One action at a time, in the order the user asked for them.
  let actions = Promise.resolve();
  function act(task) {
    const next = actions.then(async () => {
      if (closed) {
        return;
      }
      working(true);
      try {
        await task();
      } catch (error) {
        // A lost studio is shown by lost(); anything else is the page's fault.
        if (!(error instanceof Lost)) {
          console.error(error);
        }
      } finally {
        working(false);
      }
    });
    actions = next;
    return next;
  }

  // The words and the state.

  async function loadWords() {
    const { data } = await call('GET', '/api/words');
    words = data;
    document.documentElement.lang = language;
    document.title = word('page_title');
    for (const element of document.querySelectorAll('[data-word]')) {
      element.textContent = word(element.dataset.word);
    }
    const switcher = $('#language');
    switcher.textContent = word('page_language');
    switcher.lang = otherLanguage();
    if (view) {
      render();
    }
  }

  // Loads the state and the pictures of its good frames, then shows them
  // together. Calls that come while one runs make it run once more.
  let refreshing = null;
  let again = false;
  function refresh() {
    if (refreshing) {
      again = true;
      return refreshing;
    }
    refreshing = (async () => {
      do {
        again = false;
        await loadState();
      } while (again);
    })().finally(() => {
      refreshing = null;
    });
    return refreshing;
  }

  async function loadState() {
    const { status, data } = await call('GET', '/api/state');
    if (status !== 200 || !Array.isArray(data.frames)) {
      showStatus([{ outcome: 'refused', text: about('', data.refused) }]);
      return;
    }
    const next = new Map();
    await Promise.all(
      data.frames
        .filter((frame) => frame.verdict === 'ok')
        .map(async (frame) => {
          const response = await request(`/api/frame/${frame.frame}.png?v=${encodeURIComponent(data.marker)}`);
          if (response.ok) {
            next.set(frame.frame, URL.createObjectURL(await response.blob()));
          }
        }),
    );
    const old = pictures;
    pictures = next;
    view = data;
    render();
    for (const url of old.values()) {
      URL.revokeObjectURL(url);
    }
  }

  // Showing the state.

  function verdictWord(verdict) {
    if (verdict === 'ok') {
      return word('page_verdict_ok');
    }
    return verdict === 'bad' ? word('page_verdict_bad') : word('page_missing');
  }

  function showFindings(listElement, findings) {
    listElement.replaceChildren(...(findings || []).map((finding) => make('li', {}, finding.text)));
  }

  function build() {
    const rows = $('#rows');
    const byRow = new Map();
    for (const frame of view.frames) {
      if (!byRow.has(frame.row)) {
        byRow.set(frame.row, []);
      }
      byRow.get(frame.row).push(frame);
    }
    for (const [row, frames] of byRow) {
      const title = make('h3', { id: `row-${row}`, 'data-word': `page_row_${row}` }, word(`page_row_${row}`));
      const tileList = make('ol', { class: 'tiles', 'aria-labelledby': `row-${row}` });
      for (const frame of frames) {
        tiles[frame.frame] = makeTile(frame);
        tileList.append(tiles[frame.frame]);
      }
      const section = make('section', { class: 'row', 'data-row': row });
      section.append(title, tileList);
      rows.append(section);

      const cell = make('figure', { class: 'preview-cell', 'data-preview': row, 'data-step': '0' });
      const picture = make('div', { class: 'picture' });
      const image = make('img', { alt: '' });
      picture.append(image);
      const caption = make('figcaption', { 'data-word': `page_row_${row}` }, word(`page_row_${row}`));
      cell.append(picture, caption);
      $('#previews').append(cell);
      previews.push({ row, element: cell, image, frames: frames.map((frame) => frame.frame) });
    }
  }

  function makeTile(frame) {
    const tile = make('li', { class: 'tile', 'data-frame': String(frame.frame), 'data-verdict': frame.verdict });
    const picture = make('div', { class: 'picture' });
    const image = make('img', { alt: frame.name });
    image.hidden = true;
    picture.append(image);
    const caption = make('p', { class: 'caption' });
    caption.append(
      make('span', { class: 'name', id: `name-${frame.frame}` }, frame.name),
      make('span', { class: 'number' }),
    );
    const verdict = make('p', { class: 'verdict' });
    const findings = make('ul', { class: 'findings' });
    const message = make('p', { class: 'message', 'aria-live': 'polite' });
    const choose = make('label', { class: 'button choose' });
    // Twenty buttons of one name: each says which frame it is for.
    const input = make('input', { class: 'file', type: 'file', 'aria-describedby': `name-${frame.frame}` });
    choose.append(make('span', { 'data-word': 'page_choose' }, word('page_choose')), input);
    tile.append(picture, caption, verdict, findings, message, choose);

    input.addEventListener('change', () => {
      const file = input.files && input.files[0];
      input.value = '';
      if (file) {
        act(() => putFrame(frame.frame, file));
      }
    });
    tile.addEventListener('dragover', (event) => {
      if (carriesFiles(event)) {
        event.preventDefault();
        event.stopPropagation();
        event.dataTransfer.dropEffect = 'copy';
        tile.classList.add('target');
        document.body.classList.remove('dragging');
      }
    });
    tile.addEventListener('dragleave', (event) => {
      if (!tile.contains(event.relatedTarget)) {
        tile.classList.remove('target');
      }
    });
    tile.addEventListener('drop', (event) => {
      event.preventDefault();
      event.stopPropagation();
      tile.classList.remove('target');
      document.body.classList.remove('dragging');
      const files = [...((event.dataTransfer && event.dataTransfer.files) || [])];
      if (files.length === 1) {
        act(() => putFrame(frame.frame, files[0]));
      } else if (files.length > 1) {
        act(() => placeByName(files));
      }
    });
    return tile;
  }

  function render() {
    if (!tiles.length) {
      build();
    }
    $('#folder').textContent = view.folder;

    const undo = $('#undo');
    undo.disabled = !view.undo;
    $('#undo-count').textContent = view.undo ? ` (${view.undo})` : '';
    undo.title = view.undo ? '' : word('page_nothing_to_undo');

    const template = $('[data-template]');
    template.dataset.verdict = view.template.verdict;
    $('.verdict', template).textContent = verdictWord(view.template.verdict);
    showFindings($('.findings', template), view.template.findings);
    const author = $('#author');
    const hasAuthor = typeof view.template.author === 'string';
    if (authorShown === null || author.value === authorShown) {
      author.value = hasAuthor ? view.template.author : '';
      authorShown = author.value;
    }
    author.disabled = !hasAuthor;
    $('#author-save').disabled = !hasAuthor;
    $('#author-note').hidden = hasAuthor;

    for (const frame of view.frames) {
      const tile = tiles[frame.frame];
      tile.dataset.verdict = frame.verdict;
      $('.name', tile).textContent = frame.name;
      $('.number', tile).textContent = fill('page_frame_number', frame.frame);
      $('.verdict', tile).textContent = verdictWord(frame.verdict);
      showFindings($('.findings', tile), frame.findings);
      showPicture($('img', tile), pictures.get(frame.frame));
    }
    drawPreviews();
  }

  // An image shows the picture at url, or is hidden while there is none.
  function showPicture(image, url) {
    if (url) {
      image.src = url;
      image.hidden = false;
    } else {
      image.removeAttribute('src');
      image.hidden = true;
    }
  }

  // The preview: each row's frames in turn.

  function drawPreviews() {
    if (!view) {
      return;
    }
    for (const preview of previews) {
      const frame = preview.frames[step % preview.frames.length];
      const url = pictures.get(frame);
      const { element, image } = preview;
      element.dataset.step = String(step % preview.frames.length);
      element.dataset.shows = String(frame);
      element.dataset.verdict = view.frames[frame].verdict;
      image.alt = `${word(`page_row_${preview.row}`)}: ${view.frames[frame].name}`;
      showPicture(image, url);
    }
  }

  function animate() {
    clearInterval(animation);
    const speed = Number($('#speed').value);
    $('#speed-value').textContent = String(speed);
    animation = setInterval(() => {
      step += 1;
      drawPreviews();
    }, 1000 / speed);
  }

  function resize() {
    const size = $('#size').value;
    $('#size-value').textContent = `${size}×`;
    $('#previews').dataset.size = size;
  }

  // Messages.

  function say(element, outcome, text) {
    element.dataset.outcome = outcome;
    element.textContent = text;
  }

  function unsay(element) {
    delete element.dataset.outcome;
    element.replaceChildren();
  }

  // Lines in the status area: [{outcome, text, reasons?}].
  function showStatus(lines) {
    const items = lines.map((line) => {
      const item = make('li', { 'data-outcome': line.outcome }, line.text);
      if (line.reasons && line.reasons.length) {
        const reasons = make('ul');
        reasons.append(...line.reasons.map((reason) => make('li', {}, reason)));
        item.append(reasons);
      }
      return item;
    });
    const status = $('#status');
    status.replaceChildren();
    if (items.length) {
      const itemList = make('ul');
      itemList.append(...items);
      status.append(itemList);
    }
  }

  function clearMessages() {
    showStatus([]);
    for (const tile of tiles) {
      unsay($('.message', tile));
    }
    unsay($('#author-message'));
    unsay($('#pack-message'));
    $('#pack-warnings').hidden = true;
  }

  // What the user does.

  function carriesFiles(event) {
    return Boolean(event.dataTransfer) && [...event.dataTransfer.types].includes('Files');
  }

  async function putFrame(frame, file) {
    const message = $('.message', tiles[frame]);
    unsay(message);
    const { data } = await call('PUT', `/api/frame/${frame}${background('?')}`, file);
    if (data.done) {
      say(message, 'done', data.done.text);
    } else {
      say(message, 'refused', about(file.name, data.refused));
    }
    await refresh();
  }

  // Pictures named as frames are: each where its name says.
  async function placeByName(files) {
    const lines = [];
    for (const file of files) {
      const { data } = await call(
        'PUT',
        `/api/picture?name=${encodeURIComponent(file.name)}${background('&')}`,
        file,
      );
      lines.push(
        data.done
          ? { outcome: 'done', text: data.done.text }
          : { outcome: 'refused', text: about(file.name, data.refused) },
      );
    }
    showStatus(lines);
    await refresh();
  }

  // One picture: a sheet of all twenty, when the studio reads it as one,
  // else a picture placed by its name.
  async function placeOne(file) {
    const asked = await call('POST', `/api/sheet?confirm=0${background('&')}`, file);
    if (asked.status === 200 && Array.isArray(asked.data.replaces)) {
      if (!(await confirmSheet(asked.data.replaces))) {
        return;
      }
      const { data } = await call('POST', `/api/sheet?confirm=1${background('&')}`, file);
      showStatus([
        data.done
          ? { outcome: 'done', text: data.done.text }
          : {
              outcome: 'refused',
              text: file.name,
              reasons: [].concat(data.refused || []).map((reason) => about(file.name, reason)),
            },
      ]);
      await refresh();
      return;
    }
    const sheetReasons = [].concat(asked.data.refused || []);
    const { data } = await call(
      'PUT',
      `/api/picture?name=${encodeURIComponent(file.name)}${background('&')}`,
      file,
    );
    if (data.done) {
      showStatus([{ outcome: 'done', text: data.done.text }]);
    } else {
      const line = { outcome: 'refused', text: about(file.name, data.refused) };
      const lines = [line];
      // A name that is no frame's: the user may have meant a sheet.
      if (data.refused && data.refused.id === 'studio_not_a_frame_name' && sheetReasons.length) {
        lines.push({
          outcome: 'refused',
          text: word('page_not_a_sheet'),
          reasons: sheetReasons.map((reason) => about(file.name, reason)),
        });
      }
      showStatus(lines);
    }
    await refresh();
  }

  function placeFiles(files) {
    if (files.length === 1) {
      act(() => placeOne(files[0]));
    } else if (files.length > 1) {
      act(() => placeByName(files));
    }
  }

  function confirmSheet(names) {
    const dialog = $('#sheet-dialog');
    $('#sheet-question').textContent = names.length
      ? word('page_sheet_confirm')
      : word('page_sheet_confirm_none');
    $('#sheet-replaces').replaceChildren(...names.map((name) => make('li', {}, name)));
    $('#sheet-replaces').hidden = !names.length;
    // Nothing is being done while the page waits for the user.
    working(false);
    return new Promise((resolve) => {
      const finish = (answer) => {
        working(true);
        $('#sheet-yes').removeEventListener('click', yes);
        $('#sheet-no').removeEventListener('click', no);
        dialog.removeEventListener('cancel', no);
        if (dialog.open) {
          dialog.close();
        }
        resolve(answer);
      };
      const yes = () => finish(true);
      const no = (event) => {
        if (event) {
          event.preventDefault();
        }
        finish(false);
      };
      $('#sheet-yes').addEventListener('click', yes);
      $('#sheet-no').addEventListener('click', no);
      dialog.addEventListener('cancel', no);
      dialog.showModal();
      $('#sheet-no').focus();
    });
  }

  async function saveAuthor() {
    const message = $('#author-message');
    unsay(message);
    const { data } = await call('POST', '/api/author', $('#author').value);
    if (data.done) {
      say(message, 'done', data.done.text);
      authorShown = null;
    } else {
      say(message, 'refused', about('', data.refused));
    }
    await refresh();
  }

  async function pack() {
    const message = $('#pack-message');
    const warnings = $('#pack-warnings');
    unsay(message);
    warnings.hidden = true;
    const { data } = await call('POST', '/api/pack');
    const outcome = data.outcome === 'done' ? 'done' : 'failed';
    say(message, outcome, about('', data.message || data.refused));
    showFindings($('.findings', warnings), data.warnings);
    warnings.hidden = !(data.warnings && data.warnings.length);
    await refresh();
  }

  async function undo() {
    const { data } = await call('POST', '/api/undo');
    clearMessages();
    if (data.undone && (data.undone.length || data.kept)) {
      const lines = [];
      if (data.undone.length) {
        lines.push({ outcome: 'done', text: `${word('page_undone')} ${list(data.undone)}` });
      }
      if (data.kept) {
        lines.push({ outcome: 'refused', text: about('', data.kept) });
      }
      showStatus(lines);
    } else if (data.undone) {
      showStatus([{ outcome: 'done', text: word('page_nothing_to_undo') }]);
    } else {
      showStatus([{ outcome: 'refused', text: about('', data.refused) }]);
    }
    await refresh();
  }

  async function close() {
    const { status } = await call('POST', '/api/close');
    if (status !== 200) {
      return;
    }
    closed = true;
    lost(false);
    clearInterval(animation);
    $('#studio').hidden = true;
    $('.bar-actions').hidden = true;
    $('#closed').hidden = false;
  }

  async function switchLanguage() {
    language = otherLanguage();
    await loadWords();
    clearMessages();
    await refresh();
  }

  // Changes made outside the page show without a reload.
  async function poll() {
    if (closed) {
      return;
    }
    try {
      const response = await request('/api/marker');
      const { marker } = await response.json();
      if (view && marker !== view.marker) {
        await refresh();
      }
    } catch (error) {
      if (!(error instanceof Lost)) {
        // Not the studio's answer: another program may have its port.
        lost(!closed);
      }
    }
    setTimeout(poll, POLL_MS);
  }

  function listen() {
    $('#undo').addEventListener('click', () => act(undo));
    $('#close').addEventListener('click', () => act(close));
    $('#pack').addEventListener('click', () => act(pack));
    $('#language').addEventListener('click', () => act(switchLanguage));
    $('#author-save').addEventListener('click', () => act(saveAuthor));
    $('#author').addEventListener('keydown', (event) => {
      // Not while an input method is still composing the text.
      if (event.key === 'Enter' && !event.isComposing) {
        event.preventDefault();
        act(saveAuthor);
      }
    });
    $('#speed').addEventListener('input', animate);
    $('#size').addEventListener('input', resize);
    $('#background').addEventListener('input', () => {
      $('#background-use').checked = true;
    });
    const many = $('#pictures');
    many.addEventListener('change', () => {
      const files = [...(many.files || [])];
      many.value = '';
      placeFiles(files);
    });
    document.addEventListener('dragover', (event) => {
      if (carriesFiles(event)) {
        event.preventDefault();
        event.dataTransfer.dropEffect = closed ? 'none' : 'copy';
        document.body.classList.toggle('dragging', !closed);
      }
    });
    document.addEventListener('dragleave', (event) => {
      if (!event.relatedTarget) {
        document.body.classList.remove('dragging');
      }
    });
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      document.body.classList.remove('dragging');
      if (!closed && event.dataTransfer) {
        placeFiles([...event.dataTransfer.files]);
      }
    });
  }

  async function start() {
    try {
      await loadWords();
      if (!key) {
        lost(true);
        $('#lost').textContent = word('page_no_key');
        return;
      }
      await refresh();
    } catch (error) {
      if (!(error instanceof Lost)) {
        console.error(error);
      }
      setTimeout(start, 1000);
      return;
    }
    listen();
    resize();
    animate();
    $('#studio').dataset.ready = '';
    setTimeout(poll, POLL_MS);
  }

  start();
})();
