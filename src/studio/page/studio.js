// The studio page: shows the folder that `petkit studio` serves, sends it
// pictures, sheets and the author text, and asks it to mirror, unify the
// palettes, pack and undo. The page holds no rule of the pet format: the
// studio judges every name and every picture, and the page shows what it
// says, in the words it serves.
'use strict';

(() => {
  const POLL_MS = 400;
  // While the frames follow the drawing's saves, a save shows sooner.
  const FOLLOW_POLL_MS = 100;
  const KEY_ITEM = 'petkit-studio-key';
  const LANGUAGE_ITEM = 'petkit-studio-language';
  // Where a mirror button sits, and the direction it takes its frames from.
  const MIRROR_FROM = { left: 'right', right: 'left' };
  // The drawing programs' own files, which hold all the frames.
  const DRAWING_NAME = /\.(aseprite|ase|piskel)$/i;

  const $ = (selector, root = document) => root.querySelector(selector);

  // What the page knows.
  let language = preferredLanguage();
  let words = {};
  let view = null; // the latest /api/state
  const pictures = new Map(); // frame → {version, url} of its PNG
  const refusals = new Map(); // frame → {text, version}: a picture refused there
  let closed = false;
  let authorShown = null; // the author text last put in the field
  let step = 0; // the preview's step, counted on; each row shows step modulo its frames
  let animation = null;
  let playing = !matchMedia('(prefers-reduced-motion: reduce)').matches;
  const tiles = []; // frame → its tile
  const previews = []; // {row, element, image, strip, frames}
  // Pictures that wait for a background colour, each with the request that
  // makes its frames once the user has chosen one.
  let waitingForColour = [];
  // The version of the drawing the page last made the frames of while
  // following its saves, or tried to: a save that could not be read is not
  // tried again until it is saved again, nor is a remake undone made again.
  let followed = null;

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
    const chosen = localStorage.getItem(LANGUAGE_ITEM);
    if (chosen === 'ja' || chosen === 'en') {
      return chosen;
    }
    const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return first.toLowerCase().startsWith('ja') ? 'ja' : 'en';
  }

  function otherLanguage() {
    return language === 'ja' ? 'en' : 'ja';
  }

  function word(name) {
    return Object.prototype.hasOwnProperty.call(words, name) ? words[name] : name;
  }

  // A word with its {0}, {1}, ... filled.
  function fill(name, ...values) {
    return word(name).replace(/\{(\d)\}/g, (whole, at) => (at < values.length ? String(values[at]) : whole));
  }

  function rowWord(row) {
    return word(`page_row_${row}`);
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
    if (!name || text.startsWith(name) || id.includes('subject') || id.includes('part') || id.startsWith('studio_')) {
      return text;
    }
    return `${name} ${text}`;
  }

  function texts(messages) {
    return [].concat(messages || []).map((message) => message.text);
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

  // One request of the studio: its answer's status and JSON. `parameters`
  // go in the address beside the page's language.
  async function call(method, route, body, parameters = {}) {
    const query = new URLSearchParams({ ...parameters, lang: language });
    const url = `${route}${route.includes('?') ? '&' : '?'}${query}`;
    const response = await request(url, { method, body });
    const type = response.headers.get('Content-Type') || '';
    if (type.startsWith('application/json')) {
      return { status: response.status, data: await response.json() };
    }
    // The locks refuse in a line of plain text.
    return { status: response.status, data: { refused: [{ text: await response.text() }] } };
  }

  // Each action of the user has a name of its own: the studio makes the
  // changes of one action one step of undo.
  let actionCount = 0;
  function newAction() {
    actionCount += 1;
    const salt = Math.floor(Math.random() * 0x100000000).toString(36);
    return `${Date.now().toString(36)}-${salt}-${actionCount}`;
  }

  // What a change sends beside its body: its action, and the background the
  // user chose, if any.
  function changeParameters(action, background = chosenBackground()) {
    const parameters = { action };
    if (background) {
      parameters.background = background;
    }
    return parameters;
  }

  function chosenBackground() {
    return $('#background-use').checked ? $('#background').value.replace('#', '') : '';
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
    showTitle();
    for (const element of document.querySelectorAll('[data-word]')) {
      element.textContent = word(element.dataset.word);
    }
    const switcher = $('#language');
    switcher.textContent = word('page_language');
    switcher.lang = otherLanguage();
    fillRowChoice();
    if (view) {
      render();
    }
  }

  // The tab says which pet: "mypet — petkit studio".
  function showTitle() {
    document.title = view ? fill('page_title_of', view.folder) : word('page_title');
  }

  function fillRowChoice() {
    const choice = $('#preview-row');
    const chosen = choice.value;
    const options = [make('option', { value: '' }, word('page_all_rows'))];
    for (const row of view ? rowsOf(view) : []) {
      options.push(make('option', { value: row }, rowWord(row)));
    }
    choice.replaceChildren(...options);
    choice.value = chosen;
  }

  function rowsOf(state) {
    return [...new Set(state.frames.map((frame) => frame.row))];
  }

  // Loads the state and the pictures of the good frames whose files changed,
  // then shows them together. Calls that come while one runs make it run
  // once more.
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
      showStatus([{ outcome: 'refused', text: texts(data.refused).join(' ') }]);
      return;
    }
    const fetched = await Promise.all(
      data.frames
        .filter((frame) => frame.verdict === 'ok' && pictures.get(frame.frame)?.version !== frame.version)
        .map(async (frame) => {
          const response = await request(`/api/frame/${frame.frame}.png?v=${encodeURIComponent(frame.version)}`);
          return response.ok
            ? { frame: frame.frame, version: frame.version, url: URL.createObjectURL(await response.blob()) }
            : null;
        }),
    );
    const old = [];
    for (const frame of data.frames) {
      const shown = pictures.get(frame.frame);
      if (shown && (frame.verdict !== 'ok' || shown.version !== frame.version)) {
        old.push(shown.url);
        pictures.delete(frame.frame);
      }
    }
    for (const picture of fetched) {
      if (picture) {
        pictures.set(picture.frame, { version: picture.version, url: picture.url });
      }
    }
    // A refusal shows on its tile until that frame changes.
    for (const [frame, refusal] of refusals) {
      if (data.frames[frame].version !== refusal.version) {
        refusals.delete(frame);
      }
    }
    const first = !view;
    view = data;
    // The language chosen on an earlier run of the studio for this folder.
    if (first && data.language && data.language !== language) {
      language = data.language;
      localStorage.setItem(LANGUAGE_ITEM, language);
      await loadWords();
      again = true;
      return;
    }
    if (first) {
      fillRowChoice();
    }
    render();
    for (const url of old) {
      URL.revokeObjectURL(url);
    }
    follow();
  }

  // Each save of the drawing, while the frames follow it, makes them again.
  function follow() {
    const { drawing } = view;
    if (view.follow && drawing && drawing.newer && drawing.version !== followed) {
      followed = drawing.version;
      act(() => makeDrawingFrames());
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
      const section = make('section', { class: 'row', 'data-row': row, 'aria-labelledby': `row-${row}` });
      const head = make('div', { class: 'row-head' });
      head.append(make('h3', { id: `row-${row}`, 'data-word': `page_row_${row}` }, rowWord(row)));
      if (MIRROR_FROM[row]) {
        const mirror = make('button', { type: 'button', class: 'mirror', 'data-from': MIRROR_FROM[row] });
        mirror.addEventListener('click', () => act(() => mirrorRow(MIRROR_FROM[row], row)));
        head.append(mirror);
      }
      const tileList = make('ol', { class: 'tiles', 'aria-labelledby': `row-${row}` });
      frames.forEach((frame, place) => {
        const before = frames[(place + frames.length - 1) % frames.length].frame;
        tiles[frame.frame] = makeTile(frame, before);
        tileList.append(tiles[frame.frame]);
      });
      section.append(head, tileList);
      listenForDrops(section, (files) => dropOnPage(files, row));
      rows.append(section);

      const cell = make('figure', { class: 'preview-cell', 'data-preview': row, 'data-step': '0' });
      const picture = make('div', { class: 'picture' });
      const image = make('img', { alt: '' });
      picture.append(image);
      // Paused, a direction shows its frames side by side.
      const strip = make('div', { class: 'strip' });
      for (const frame of frames) {
        strip.append(make('img', { alt: frame.name, 'data-shows': String(frame.frame) }));
      }
      const caption = make('figcaption', { 'data-word': `page_row_${row}` }, rowWord(row));
      cell.append(picture, strip, caption);
      $('#previews').append(cell);
      previews.push({ row, element: cell, image, strip, frames: frames.map((frame) => frame.frame) });
    }
  }

  function makeTile(frame, before) {
    const tile = make('li', {
      class: 'tile',
      'data-frame': String(frame.frame),
      'data-verdict': frame.verdict,
      'data-before': String(before),
    });
    const picture = make('div', { class: 'picture' });
    const onion = make('img', { class: 'onion', alt: '' });
    onion.hidden = true;
    const image = make('img', { class: 'frame-picture', alt: frame.name });
    image.hidden = true;
    picture.append(onion, image);
    const caption = make('p', { class: 'caption' });
    caption.append(
      make('span', { class: 'name', id: `name-${frame.frame}` }, frame.name),
      make('span', { class: 'number' }),
    );
    const verdict = make('p', { class: 'verdict' });
    const findings = make('ul', { class: 'findings' });
    // What check notes of a good frame: a background unlike the others'.
    const frameNote = make('p', { class: 'note' });
    frameNote.hidden = true;
    const source = make('div', { class: 'source' });
    source.hidden = true;
    const note = make('p', { class: 'source-note' });
    const remake = make('button', { type: 'button', class: 'remake' });
    remake.addEventListener('click', () => act(() => makeFrames([frame.frame])));
    source.append(note, remake);
    const message = make('p', { class: 'message', 'aria-live': 'polite' });
    const choose = make('label', { class: 'button choose' });
    const input = make('input', { class: 'file', type: 'file' });
    choose.append(make('span', { 'data-word': 'page_choose' }, word('page_choose')), input);
    tile.append(picture, caption, verdict, findings, frameNote, source, message, choose);

    input.addEventListener('change', () => {
      const file = input.files && input.files[0];
      input.value = '';
      if (file) {
        act(() => dropOnTile(frame.frame, [file]));
      }
    });
    listenForDrops(tile, (files) => dropOnTile(frame.frame, files));
    return tile;
  }

  // Files dropped on ELEMENT go to HANDLE, not to the page around it.
  function listenForDrops(element, handle) {
    element.addEventListener('dragover', (event) => {
      if (carriesFiles(event)) {
        event.preventDefault();
        event.stopPropagation();
        event.dataTransfer.dropEffect = closed ? 'none' : 'copy';
        element.classList.add('target');
        document.body.classList.remove('dragging');
      }
    });
    element.addEventListener('dragleave', (event) => {
      if (!element.contains(event.relatedTarget)) {
        element.classList.remove('target');
      }
    });
    element.addEventListener('drop', (event) => {
      event.preventDefault();
      event.stopPropagation();
      element.classList.remove('target');
      document.body.classList.remove('dragging');
      const files = [...((event.dataTransfer && event.dataTransfer.files) || [])];
      if (!closed && files.length) {
        act(() => handle(files));
      }
    });
  }

  function render() {
    if (!tiles.length) {
      build();
    }
    $('#folder').textContent = view.folder;
    showTitle();
    showBackground();

    const undo = $('#undo');
    const next = view.undo_next ? view.undo_next.text : word('page_nothing_to_undo');
    undo.disabled = !view.undo;
    undo.title = next;
    $('#undo-next').textContent = next;
    $('#undo-count').textContent = view.undo ? fill('page_undo_count', view.undo) : '';

    const note = $('#journal-note');
    note.hidden = !view.journal_set_aside;
    note.textContent = view.journal_set_aside ? view.journal_set_aside.text : '';

    // The drawing beside the frames, in place of the pictures, where it was
    // saved after they were made.
    const { drawing } = view;
    const fromDrawing = Boolean(drawing && drawing.newer);
    const makeAll = $('#make-frames');
    makeAll.hidden = !view.waiting && !fromDrawing;
    if (fromDrawing) {
      makeAll.textContent = fill('page_make_frames_drawing', drawing.name);
    } else {
      makeAll.textContent =
        view.waiting === 1 ? word('page_make_frames_one') : fill('page_make_frames', view.waiting);
    }
    $('#drawing').hidden = !drawing;
    if (drawing) {
      $('#drawing-note').textContent = fill(drawing.newer ? 'page_drawing_newer' : 'page_drawing_beside', drawing.name);
    }
    $('#follow').checked = Boolean(view.follow);

    const template = $('[data-template]');
    template.dataset.verdict = view.template.verdict;
    // A missing template's one line says so, and where it comes from.
    $('.verdict', template).textContent =
      view.template.verdict === 'missing' ? '' : verdictWord(view.template.verdict);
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

    for (const row of Object.keys(MIRROR_FROM)) {
      const mirror = $(`[data-row="${row}"] .mirror`);
      if (mirror) {
        mirror.textContent = fill('page_mirror', rowWord(MIRROR_FROM[row]));
      }
    }
    for (const frame of view.frames) {
      renderTile(frame);
    }
    drawPreviews();
  }

  function renderTile(frame) {
    const tile = tiles[frame.frame];
    tile.dataset.verdict = frame.verdict;
    $('.name', tile).textContent = frame.name;
    $('.number', tile).textContent = fill('page_frame_number', frame.frame);
    $('input', tile).setAttribute('aria-label', fill('page_choose_for', frame.name, rowWord(frame.row), frame.frame));

    const refusal = refusals.get(frame.frame);
    const verdict = $('.verdict', tile);
    if (refusal) {
      tile.dataset.refused = refusal.text;
      verdict.textContent = word('page_refused');
    } else {
      delete tile.dataset.refused;
      verdict.textContent = verdictWord(frame.verdict);
    }
    showFindings($('.findings', tile), frame.findings);
    const note = $('.note', tile);
    note.hidden = !frame.note;
    note.textContent = frame.note ? frame.note.text : '';

    const source = $('.source', tile);
    if (frame.source) {
      tile.dataset.source = frame.source;
    } else {
      delete tile.dataset.source;
    }
    source.hidden = !(frame.source && frame.source_newer);
    if (!source.hidden) {
      $('.source-note', tile).textContent = fill(
        frame.verdict === 'missing' ? 'page_source_waiting' : 'page_source_newer',
        frame.source,
      );
      $('.remake', tile).textContent = fill('page_remake', frame.source);
    }

    showPicture($('.frame-picture', tile), pictures.get(frame.frame)?.url);
    showPicture($('.onion', tile), pictures.get(Number(tile.dataset.before))?.url);
  }

  // The Background card: the colour in effect (the pet's own, or the one
  // chosen for the folder) until the user picks another there.
  function showBackground() {
    const inUse = view.background ? `#${view.background.toLowerCase()}` : '';
    $('#background-in-use').textContent = inUse ? fill('page_background_in_use', inUse) : word('page_background_none');
    if (!$('#background-use').checked && inUse) {
      $('#background').value = inUse;
    }
  }

  // An image shows the picture at url, or is hidden while there is none.
  function showPicture(image, url) {
    if (url) {
      if (image.getAttribute('src') !== url) {
        image.src = url;
      }
      image.hidden = false;
    } else {
      image.removeAttribute('src');
      image.hidden = true;
    }
  }

  // The preview: each row's frames in turn, or side by side while paused.

  function drawPreviews() {
    if (!view) {
      return;
    }
    const shownRow = $('#preview-row').value;
    for (const preview of previews) {
      const { element, image, strip, frames } = preview;
      element.hidden = Boolean(shownRow) && shownRow !== preview.row;
      element.toggleAttribute('data-paused', !playing);
      const at = step % frames.length;
      const frame = frames[at];
      element.dataset.step = String(at);
      element.dataset.shows = String(frame);
      element.dataset.verdict = view.frames[frame].verdict;
      image.alt = `${rowWord(preview.row)}: ${view.frames[frame].name}`;
      showPicture(image, pictures.get(frame)?.url);
      for (const still of strip.children) {
        const shows = Number(still.dataset.shows);
        still.dataset.verdict = view.frames[shows].verdict;
        showPicture(still, pictures.get(shows)?.url);
        still.hidden = false;
      }
    }
  }

  function animate() {
    clearInterval(animation);
    const speed = Number($('#speed').value);
    $('#speed-value').textContent = String(speed);
    $('#preview-play').setAttribute('aria-pressed', String(playing));
    if (playing) {
      animation = setInterval(() => {
        step += 1;
        drawPreviews();
      }, 1000 / speed);
    }
    drawPreviews();
  }

  function resize() {
    const size = $('#size').value;
    $('#size-value').textContent = fill('page_times', size);
    $('#previews').dataset.size = size;
  }

  async function saveAnimation() {
    const format = $('#animation-format').value;
    const row = $('#preview-row').value;
    const parameters = new URLSearchParams({ fps: $('#speed').value, scale: $('#size').value, lang: language });
    if (row) {
      parameters.set('row', row);
    }
    const response = await request(`/api/animation.${format}?${parameters}`);
    if (!response.ok) {
      const type = response.headers.get('Content-Type') || '';
      const said = type.startsWith('application/json') ? texts((await response.json()).refused) : [await response.text()];
      showStatus([{ outcome: 'refused', text: said.join(' ') }]);
      return;
    }
    const url = URL.createObjectURL(await response.blob());
    const link = make('a', { href: url, download: `pet${row ? `-${row}` : ''}.${format}` });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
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
    $('#pack-petpack').hidden = true;
  }

  // Lines for the status area of an answer that made frames.
  function madeLines(data, name = '') {
    return [
      ...[].concat(data.done || []).map((message) => ({ outcome: 'done', text: message.text })),
      ...[].concat(data.refused || []).map((message) => ({ outcome: 'refused', text: about(name, message) })),
    ];
  }

  // The prompt for a background: one for all the pictures of an action that
  // want one, at the top of the page.
  function askForColour(names, retry) {
    waitingForColour.push({ names, retry });
    const all = waitingForColour.flatMap((waiting) => waiting.names);
    $('#transparency-ask').textContent =
      all.length === 1 ? fill('page_transparency_ask_one', all[0]) : fill('page_transparency_ask', list(all));
    const prompt = $('#transparency');
    const wasHidden = prompt.hidden;
    prompt.hidden = false;
    if (wasHidden) {
      $('#transparency-colour').value = `#${((view && view.background) || 'ffffff').toLowerCase()}`;
      prompt.scrollIntoView({ block: 'nearest' });
      $('#transparency-colour').focus();
    }
  }

  function closeColourPrompt() {
    waitingForColour = [];
    $('#transparency').hidden = true;
  }

  async function applyColour() {
    const colour = $('#transparency-colour').value.replace('#', '');
    const waiting = waitingForColour;
    closeColourPrompt();
    const action = newAction();
    const lines = [];
    for (const { retry } of waiting) {
      // A sheet says what became of it itself.
      lines.push(...((await retry(colour, action)) || []));
    }
    if (lines.length) {
      showStatus(lines);
    }
    await refresh();
  }

  // What the user does.

  function carriesFiles(event) {
    return Boolean(event.dataTransfer) && [...event.dataTransfer.types].includes('Files');
  }

  // A picture for one frame: that frame, or, where the studio reads the
  // picture as a sheet of all twenty or a strip of the tile's direction, that.
  async function dropOnTile(frame, files) {
    if (files.length !== 1) {
      await dropOnPage(files);
      return;
    }
    const [file] = files;
    unsay($('.message', tiles[frame]));
    const action = newAction();
    const put = (background, actionName) =>
      call('PUT', `/api/frame/${frame}`, file, { name: file.name, ...changeParameters(actionName, background) });
    const { status, data } = await put(chosenBackground(), action);
    if (data.wants_background) {
      askForColour([file.name], async (colour, later) => {
        const again = (await put(colour, later)).data;
        tellTile(frame, file, again);
        return madeLines(again, file.name);
      });
    } else if ((data.done && data.done.length) || status !== 422) {
      // Made, or refused before it was looked at (too large, say): no sheet either.
      tellTile(frame, file, data);
    } else {
      const whole = await sendSheet(file, null, changeParameters(action));
      const strip = whole.sheet
        ? whole
        : await sendSheet(file, null, { row: view.frames[frame].row, ...changeParameters(action) });
      if (strip.sheet) {
        showStatus(strip.lines);
      } else {
        tellTile(frame, file, data);
      }
    }
    await refresh();
  }

  function tellTile(frame, file, data) {
    const message = $('.message', tiles[frame]);
    if (data.done && data.done.length) {
      refusals.delete(frame);
      say(message, 'done', data.done[0].text);
    } else {
      const text = []
        .concat(data.refused || [])
        .map((reason) => about(file.name, reason))
        .join(' ');
      refusals.set(frame, { text, version: view.frames[frame].version });
      say(message, 'refused', text);
    }
  }

  function refusedSheet(file, reasons, text = file.name) {
    return { outcome: 'refused', text, reasons: reasons.map((reason) => about(file.name, reason)) };
  }

  // One sheet (with its Aseprite JSON, if any): asked first, then written.
  // Answers whether the studio reads it as one (it was then written, or
  // declined, or waits for a colour) and the lines that say what became of
  // it; where not, why not.
  async function sendSheet(file, json, parameters) {
    const body = json ? new Blob([json, file]) : file;
    const sheetParameters = json ? { ...parameters, json: String(json.size) } : parameters;
    const asked = await call('POST', '/api/sheet', body, { confirm: '0', ...sheetParameters });
    if (asked.data.wants_background) {
      askForColour([file.name], async (colour, later) => {
        const again = await sendSheet(file, json, { ...parameters, action: later, background: colour });
        return again.sheet ? again.lines : [refusedSheet(file, again.reasons)];
      });
      return { sheet: true, lines: [] };
    }
    if (asked.status !== 200 || !Array.isArray(asked.data.replaces)) {
      return { sheet: false, reasons: [].concat(asked.data.refused || []) };
    }
    const { row } = sheetParameters;
    const names = asked.data.replaces;
    const question = row
      ? fill(names.length ? 'page_row_confirm' : 'page_row_confirm_none', rowWord(row))
      : word(names.length ? 'page_sheet_confirm' : 'page_sheet_confirm_none');
    if (!(await confirmReplace(question, names, word(names.length ? 'page_sheet_yes' : 'page_sheet_make')))) {
      return { sheet: true, lines: [] };
    }
    const { data } = await call('POST', '/api/sheet', body, { confirm: '1', ...sheetParameters });
    return {
      sheet: true,
      lines: [
        data.done
          ? { outcome: 'done', text: data.done.text, reasons: texts(data.notes) }
          : refusedSheet(file, [].concat(data.refused || [])),
      ],
    };
  }

  // Files dropped on the page (or on a direction's ROW) or chosen, each
  // judged on its own, all one action: an Aseprite JSON with its picture, a
  // sheet or strip, or pictures each placed where its name says. What can be
  // made is made; the rest is named with its reason.
  async function dropOnPage(files, row = '') {
    const action = newAction();
    const jsons = files.filter((file) => /\.json$/i.test(file.name));
    let pictures = files.filter((file) => !jsons.includes(file));
    const lines = [];
    const sheets = [];
    for (const json of jsons) {
      const { named, picture } = await pictureOf(json, pictures, jsons.length === 1);
      if (picture) {
        sheets.push({ json, picture });
        pictures = pictures.filter((file) => file !== picture);
      } else {
        lines.push({
          outcome: 'refused',
          text: named ? fill('page_json_picture_missing', json.name, named) : fill('page_json_alone', json.name),
        });
      }
    }
    for (const { json, picture } of sheets) {
      const sent = await sendSheet(picture, json, { ...(row ? { row } : {}), ...changeParameters(action) });
      lines.push(...(sent.sheet ? sent.lines : [refusedSheet(json, sent.reasons)]));
    }
    if (pictures.length === 1) {
      lines.push(...(await placeOne(pictures[0], action, row)));
    } else if (pictures.length) {
      lines.push(...(await placeByName(pictures, action)));
    }
    showStatus(lines);
    await refresh();
  }

  // The picture of an Aseprite JSON among the files dropped with it: the
  // one of the name it gives, whatever folder it names (a folder of the
  // user's computer is never looked into), or for the only JSON, the only
  // other file. Answers that name too.
  async function pictureOf(json, files, only) {
    let named = '';
    try {
      named = String(JSON.parse(await json.text()).meta.image || '').split(/[\\/]/).pop();
    } catch {
      named = '';
    }
    const picture = files.find((file) => file.name === named) || (only && files.length === 1 ? files[0] : null);
    return { named, picture };
  }

  // A picture placed at the frame its name names.
  async function putPicture(file, action, background = chosenBackground()) {
    const { data } = await call('PUT', '/api/picture', file, {
      name: file.name,
      ...changeParameters(action, background),
    });
    return data;
  }

  // Pictures named as frames are: each where its name says, all one action.
  // Answers the lines that say what became of them.
  async function placeByName(files, action) {
    const lines = [];
    const wanting = [];
    for (const file of files) {
      const data = await putPicture(file, action);
      if (data.wants_background) {
        wanting.push(file);
      } else {
        lines.push(...madeLines(data, file.name));
      }
    }
    if (wanting.length) {
      askForColour(
        wanting.map((file) => file.name),
        async (colour, later) => {
          const made = [];
          for (const file of wanting) {
            made.push(...madeLines(await putPicture(file, later, colour), file.name));
          }
          return made;
        },
      );
    }
    return lines;
  }

  // One picture: a strip of ROW's four frames, a sheet of all twenty, when
  // the studio reads it as one, else a picture placed by its name. Answers
  // the lines that say what became of it.
  async function placeOne(file, action, row) {
    let reasons = [];
    for (const parameters of row ? [{ row }, {}] : [{}]) {
      const sent = await sendSheet(file, null, { ...parameters, ...changeParameters(action) });
      if (sent.sheet) {
        return sent.lines;
      }
      reasons = reasons.length ? reasons : sent.reasons;
    }
    const data = await putPicture(file, action);
    if (data.wants_background) {
      askForColour([file.name], async (colour, later) => madeLines(await putPicture(file, later, colour), file.name));
      return [];
    }
    const lines = madeLines(data, file.name);
    // A name that is no frame's: the user may have meant a sheet or a strip;
    // a drawing program's file surely, and why it is none says what it holds.
    if ([].concat(data.refused || []).some((reason) => reason.id === 'studio_not_a_frame_name') && reasons.length) {
      if (DRAWING_NAME.test(file.name)) {
        return reasons.map((reason) => ({ outcome: 'refused', text: about(file.name, reason) }));
      }
      lines.push(
        refusedSheet(file, reasons, row ? fill('page_not_a_strip', rowWord(row)) : word('page_not_a_sheet')),
      );
    }
    return lines;
  }

  // The pictures beside the frames: FRAMES, or every one newer than its frame.
  async function makeFrames(frames = []) {
    const parameters = changeParameters(newAction());
    if (frames.length) {
      parameters.frames = frames.join(',');
    }
    const { data } = await call('POST', '/api/make-frames', null, parameters);
    showStatus(madeLines(data));
    if (data.wants_background) {
      // Only the pictures that asked: the others' frames are made, and may
      // have been undone while the page waited for the colour.
      const asked = data.wants_background;
      askForColour(asked, async (colour, later) => {
        const wanting = view.frames.filter((frame) => asked.includes(frame.source)).map((frame) => frame.frame);
        if (!wanting.length) {
          return [];
        }
        const again = await call('POST', '/api/make-frames', null, {
          ...changeParameters(later, colour),
          frames: wanting.join(','),
        });
        return madeLines(again.data);
      });
    }
    await refresh();
  }

  // The frames of the drawing beside them, all one action.
  async function makeDrawingFrames() {
    const send = async (action, background) =>
      (await call('POST', '/api/make-frames', null, { drawing: '1', ...changeParameters(action, background) })).data;
    const data = await send(newAction(), chosenBackground());
    if (data.wants_background) {
      askForColour(data.wants_background, async (colour, later) => drawingLines(await send(later, colour)));
    } else {
      showStatus(drawingLines(data));
    }
    await refresh();
  }

  function drawingLines(data) {
    const lines = madeLines(data);
    if (lines.length && data.notes && data.notes.length) {
      lines[0].reasons = texts(data.notes);
    }
    return lines;
  }

  async function chooseFollow(on) {
    await call('POST', '/api/follow', null, { on: on ? '1' : '0' });
    await refresh();
  }

  async function mirrorRow(from, to) {
    const parameters = { from, to, ...changeParameters(newAction()) };
    const asked = await call('POST', '/api/mirror', null, { ...parameters, confirm: '0' });
    if (asked.status !== 200 || !Array.isArray(asked.data.replaces)) {
      showStatus([{ outcome: 'refused', text: texts(asked.data.refused).join(' ') }]);
      return;
    }
    const names = asked.data.replaces;
    const question = fill(names.length ? 'page_mirror_confirm' : 'page_mirror_confirm_none', rowWord(from), rowWord(to));
    if (!(await confirmReplace(question, names, word('page_replace_yes')))) {
      return;
    }
    const { data } = await call('POST', '/api/mirror', null, { ...parameters, confirm: '1' });
    showStatus(
      data.done
        ? [{ outcome: 'done', text: data.done.text }]
        : texts(data.refused).map((text) => ({ outcome: 'refused', text })),
    );
    await refresh();
  }

  async function unifyPalettes() {
    const { data } = await call('POST', '/api/palette', null, changeParameters(newAction()));
    showStatus(
      data.done
        ? [{ outcome: 'done', text: data.done.text }]
        : texts(data.refused).map((text) => ({ outcome: 'refused', text })),
    );
    await refresh();
  }

  // Asks before files are replaced; the buttons are the dialog's, and focus
  // goes back where it was.
  function confirmReplace(question, names, yesWord) {
    const dialog = $('#confirm-dialog');
    $('#confirm-question').textContent = question;
    $('#confirm-replaces').replaceChildren(...names.map((name) => make('li', {}, name)));
    $('#confirm-replaces').hidden = !names.length;
    $('#confirm-yes').textContent = yesWord;
    const opener = document.activeElement;
    // Nothing is being done while the page waits for the user.
    working(false);
    return new Promise((resolve) => {
      const finish = (answer) => {
        working(true);
        $('#confirm-yes').removeEventListener('click', yes);
        $('#confirm-no').removeEventListener('click', no);
        dialog.removeEventListener('cancel', no);
        if (dialog.open) {
          dialog.close();
        }
        if (opener && opener.isConnected && typeof opener.focus === 'function') {
          opener.focus();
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
      $('#confirm-yes').addEventListener('click', yes);
      $('#confirm-no').addEventListener('click', no);
      dialog.addEventListener('cancel', no);
      dialog.showModal();
      $('#confirm-no').focus();
    });
  }

  async function saveAuthor() {
    const message = $('#author-message');
    unsay(message);
    const { data } = await call('POST', '/api/author', $('#author').value, { action: newAction() });
    if (data.done) {
      say(message, 'done', data.done.text);
      authorShown = null;
    } else {
      say(message, 'refused', texts(data.refused).join(' '));
    }
    await refresh();
  }

  async function pack() {
    const message = $('#pack-message');
    const warnings = $('#pack-warnings');
    unsay(message);
    warnings.hidden = true;
    $('#pack-petpack').hidden = true;
    const { data } = await call('POST', '/api/pack', null, { action: newAction() });
    if (data.outcome === 'done' || data.outcome === 'failed') {
      say(message, data.outcome, data.message.text);
    } else {
      say(message, 'failed', texts(data.refused).join(' '));
    }
    if (data.petpack) {
      // petpack's own lines are English but for its two fixed Japanese ones.
      const petpackText = $('#pack-petpack-text');
      petpackText.textContent = data.petpack.text;
      petpackText.lang = /^[\x20-\x7e\n]*$/.test(data.petpack.text) ? 'en' : 'ja';
      $('#pack-petpack').hidden = false;
    }
    showFindings($('.findings', warnings), data.warnings);
    warnings.hidden = !(data.warnings && data.warnings.length);
    await refresh();
  }

  async function undo() {
    const { data } = await call('POST', '/api/undo');
    clearMessages();
    const lines = [];
    for (const said of [].concat(data.said || [])) {
      lines.push({ outcome: 'done', text: said.text });
    }
    if (data.kept) {
      lines.push({ outcome: 'refused', text: data.kept.text });
    }
    if (!lines.length) {
      lines.push(
        Array.isArray(data.undone)
          ? { outcome: 'done', text: word('page_nothing_to_undo') }
          : { outcome: 'refused', text: texts(data.refused).join(' ') },
      );
    }
    showStatus(lines);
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
    $('.skips').hidden = true;
    $('#closed').hidden = false;
  }

  async function switchLanguage() {
    language = otherLanguage();
    localStorage.setItem(LANGUAGE_ITEM, language);
    await call('POST', '/api/language');
    await loadWords();
    clearMessages();
    closeColourPrompt();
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
      // A change the page made itself is being shown already.
      if (view && marker !== view.marker && !refreshing) {
        await refresh();
      }
    } catch (error) {
      if (!(error instanceof Lost)) {
        // Not the studio's answer: another program may have its port.
        lost(!closed);
      }
    }
    setTimeout(poll, view && view.follow ? FOLLOW_POLL_MS : POLL_MS);
  }

  function listen() {
    $('#undo').addEventListener('click', () => act(undo));
    $('#close').addEventListener('click', () => act(close));
    $('#pack').addEventListener('click', () => act(pack));
    $('#palette').addEventListener('click', () => act(unifyPalettes));
    $('#make-frames').addEventListener('click', () =>
      act(() => (view.drawing && view.drawing.newer ? makeDrawingFrames() : makeFrames())),
    );
    // What the user chose, as the switch was then: a refresh before the
    // choice is kept shows the folder's choice until then.
    $('#follow').addEventListener('change', () => {
      const on = $('#follow').checked;
      act(() => chooseFollow(on));
    });
    $('#language').addEventListener('click', () => act(switchLanguage));
    $('#transparency-apply').addEventListener('click', () => act(applyColour));
    $('#transparency-cancel').addEventListener('click', closeColourPrompt);
    $('#author-save').addEventListener('click', () => act(saveAuthor));
    $('#author').addEventListener('keydown', (event) => {
      // Not while an input method is still composing the text.
      if (event.key === 'Enter' && !event.isComposing) {
        event.preventDefault();
        act(saveAuthor);
      }
    });
    $('#preview-play').addEventListener('click', () => {
      playing = !playing;
      animate();
    });
    matchMedia('(prefers-reduced-motion: reduce)').addEventListener('change', (event) => {
      if (event.matches && playing) {
        playing = false;
        animate();
      }
    });
    $('#speed').addEventListener('input', animate);
    $('#size').addEventListener('input', resize);
    $('#preview-row').addEventListener('change', drawPreviews);
    $('#save-animation').addEventListener('click', () => act(saveAnimation));
    $('#onion').addEventListener('change', () => {
      $('#rows').toggleAttribute('data-onion', $('#onion').checked);
    });
    $('#background').addEventListener('input', () => {
      $('#background-use').checked = true;
    });
    const many = $('#pictures');
    many.addEventListener('change', () => {
      const files = [...(many.files || [])];
      many.value = '';
      if (files.length) {
        act(() => dropOnPage(files));
      }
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
      const files = [...((event.dataTransfer && event.dataTransfer.files) || [])];
      if (!closed && files.length) {
        act(() => dropOnPage(files));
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
