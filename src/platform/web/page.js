// The page around the program (the side of the web back-end that lives in the browser): it shows
// the pictures on the canvas as large as the room allows and sharp at any display scaling, turns
// keyboard events into the key presses a PC reports, downloads the picture the program hands it
// on PrintScreen and Ctrl+F5, toggles fullscreen on Alt+Enter, asks before a study in progress
// is left, offers a strip of on-screen keys for tablets and phones, shows the licences in a
// dialog, and, once the program has ended, offers to start it again.
//
// This script follows the module's factory, createDynchar, in dynchar.js. Each run of the
// program is a module of its own, made from the one compiled dynchar.wasm: the file beside this
// script, or, in the page that is one file on its own (dynchar.html), the copy it carries.
(function () {
    'use strict';

    const texts = window.dyncharTexts;
    const canvas = document.getElementById('screen');
    const stage = document.getElementById('stage');
    const strip = document.getElementById('keys');
    const stripToggle = document.getElementById('keys-toggle');
    const turnHint = document.getElementById('turn-hint');
    const context = canvas.getContext('2d');
    // The program's picture: its size (640 x 480, or 640 x 400 on the text screen) and, once the
    // program has shown one, its pixels as they lie in the program's memory (an ImageData, and
    // the same pixels one 32-bit value each). The canvas shows it, scaled by a whole factor
    // where the canvas is drawn larger.
    const picture = {width: 640, height: 480, image: null, pixels: null, buffer: null, address: -1};
    const message = document.getElementById('message');
    const messageText = document.getElementById('message-text');
    const restartButton = document.getElementById('restart');
    // Read now: currentScript is only set while this script runs.
    const scriptUrl = document.currentScript ? document.currentScript.src : '';
    // The page that is one file carries the program's script and its module (index.html).
    const oneFile = document.getElementById('dynchar-program') !== null;
    const carriedModule = document.getElementById('dynchar-wasm');

    // --- Keys --------------------------------------------------------------------------------
    // A key press goes to the program as a number (page_take_key in web_backend.cpp): a character
    // typed as its code point, or a key without a character as keyFlag | scan code << 8 | code.
    const keyFlag = 0x1000000;
    // PrintScreen: the program saves the picture it shows (without its notice) and says so.
    const saveFlag = 0x2000000;
    const codes = {Enter: 13, Escape: 27, Backspace: 8, Tab: 9};
    const scanCodes = {
        ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
        PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
        F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
        F11: 133, F12: 134,
    };
    const keyBufferLength = 64;  // as the program's own buffer: further presses are dropped

    // What a key going down asks for: {value} for the program, {fullscreen: true}, {save: true}
    // or null; and whether the browser's own action for it is to be prevented. The browser keeps its action
    // for every key held with Ctrl, Alt or Meta (Ctrl+R, Alt+Left ...) and for F1-F12 (F5, F11,
    // F12), which still reach the program.
    function keyOf(event) {
        if (event.isComposing) return null;
        const altGraph = event.getModifierState ? event.getModifierState('AltGraph') : false;
        const command = (event.ctrlKey || event.altKey || event.metaKey) && !altGraph;
        const key = event.key;
        if (key === 'Enter' && event.altKey && !altGraph) return {fullscreen: true, prevent: true};
        // Ctrl+F5 saves the picture, as in the window, where desktops take PrintScreen for
        // themselves; the browser's hard reload would lose the lesson.
        if (key === 'F5' && event.ctrlKey && !event.altKey && !event.metaKey) return {save: true, prevent: true};
        if (codes.hasOwnProperty(key)) return {value: keyFlag | codes[key], prevent: !command};
        if (scanCodes.hasOwnProperty(key)) {
            return {value: keyFlag | scanCodes[key] << 8, prevent: !command && !/^F\d/.test(key)};
        }
        if (typeof key !== 'string' || [...key].length !== 1) return null;  // Shift, Dead ...
        if (command) {
            // Ctrl with a letter gives its control code 1-26, by the layout's Latin letter or,
            // on a Cyrillic layout, by the key's place.
            if (!event.ctrlKey || event.altKey || event.metaKey) return null;
            const latin = /^[a-z]$/i.test(key) ? key.toLowerCase() : /^Key[A-Z]$/.test(event.code) ? event.code[3].toLowerCase() : null;
            return latin ? {value: keyFlag | (latin.charCodeAt(0) - 96), prevent: false} : null;
        }
        return {value: key.codePointAt(0), prevent: true};
    }

    // A copy of the page saved by the browser as it stood ("Save page as", complete) holds the
    // canvas's counts of the run it showed: they start afresh.
    for (const name of ['inputWaits', 'drawnScale', 'zoomed']) delete canvas.dataset[name];

    // --- The page's side of one run ------------------------------------------------------------
    let keys = [];
    let keyArrived = null;   // ends the program's wait for a key
    let inputWaits = 0;
    // 'running' while a run has the keys, 'ended' once it has ended (Enter or a tap starts the
    // next), 'failed' when the program could not be loaded.
    let phase = 'running';

    function pushKey(value) {
        if (keys.length < keyBufferLength) keys.push(value);
        if (keyArrived) keyArrived();
    }

    // The address's options as the program takes them, for the address they were made of.
    const addressText = {of: null, text: ''};
    const page = {
        // The options in the page's address: the parameters of its query and of its fragment
        // ("dynchar.html#exact": where the page is a file, the query may be lost on the way to
        // the browser), the fragment's after the query's.
        addressOptions() {
            const options = new URLSearchParams(location.search);
            for (const [name, value] of new URLSearchParams(location.hash.slice(1))) options.append(name, value);
            return options;
        },
        // The same for the program (web_backend.cpp): name \x1f value, each pair ended by \x1e.
        // An option that holds one of those two (%1E, %1F) cannot be passed on: it is said in the
        // console and left out here, once for each address (the program asks for its length first).
        addressOptionsText() {
            if (addressText.of === location.href) return addressText.text;
            let text = '';
            for (const [name, value] of page.addressOptions()) {
                if (!/[\x1e\x1f]/.test(name + value)) {
                    text += name + '\x1f' + value + '\x1e';
                } else {
                    console.warn(`dynchar: the address option ${JSON.stringify(name)}: it holds %1E or %1F; it is ignored`);
                }
            }
            Object.assign(addressText, {of: location.href, text});
            return text;
        },
        describePictures(keyword, text) {
            pictureTexts[keyword] = text;
        },
        screenWords(lines, nameEnglish, nameUkrainian) {
            screenInWords.show(lines, nameEnglish, nameUkrainian);
        },
        announce(text) {
            screenInWords.announce(text);
        },
        record(header, line) {
            if (!recordLines.length) recordLines.push(header);
            recordLines.push(localTime() + line);
            recordButton.hidden = false;
        },
        // The samples of one curve, a line a column, each with the local time in front.
        samples(header, lines) {
            if (!samplesLines.length) samplesLines.push(header);
            const now = localTime();
            for (const line of lines.split('\n')) if (line) samplesLines.push(now + line);
            samplesButton.hidden = false;
        },
        open(title) {
            document.title = title;
            canvas.focus();
        },
        // The program's picture, RGBA at `address` in its memory `buffer`, of which the area
        // (left, top, areaWidth, areaHeight) has changed: only that reaches the canvas. The views
        // of it are made anew only where the memory's buffer (which its growth replaces), the
        // picture's address or its size is another than at the last picture.
        present(buffer, address, width, height, left, top, areaWidth, areaHeight) {
            const resized = picture.width !== width || picture.height !== height;
            if (resized || buffer !== picture.buffer || address !== picture.address) {
                Object.assign(picture, {width, height, buffer, address});
                picture.pixels = new Uint32Array(buffer, address, width * height);
                picture.image = new ImageData(new Uint8ClampedArray(buffer, address, width * height * 4), width, height);
            }
            if (resized) {
                fit();
                paint();
            } else {
                paint(left, top, areaWidth, areaHeight);
            }
        },
        takeKey() {
            return keys.length ? keys.shift() : -1;
        },
        keyOrTimeout(timeoutMs) {
            if (keys.length) return Promise.resolve();
            return new Promise(resolve => {
                const wake = () => {
                    clearTimeout(timer);
                    if (keyArrived === wake) keyArrived = null;
                    resolve();
                };
                const timer = timeoutMs >= 0 ? setTimeout(wake, timeoutMs) : null;
                keyArrived = wake;
            });
        },
        // The next frame; a hidden page has none, so a timer ends the wait there.
        nextFrame() {
            return new Promise(resolve => {
                const timer = setTimeout(() => {
                    cancelAnimationFrame(frame);
                    resolve();
                }, 100);
                const frame = requestAnimationFrame(() => {
                    clearTimeout(timer);
                    resolve();
                });
            });
        },
        // Counted on the canvas (data-input-waits), where a test can see that the program has
        // shown its picture and waits.
        inputWaitBegins() {
            canvas.dataset.inputWaits = String(++inputWaits);
        },
        // While a study is in progress, leaving the page (a reload, closing the tab) makes the
        // browser ask first; at the menu it does not.
        guardLeaving(studyInProgress) {
            guardedLeaving = Boolean(studyInProgress);
        },
        // The program's picture, without the notice the canvas may show over it.
        savePicture(rgba, width, height, name) {
            const picture = document.createElement('canvas');
            picture.width = width;
            picture.height = height;
            picture.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
            savePictureAs(picture, name);
        },
        language() {
            return document.documentElement.lang;
        },
        programEnded() {
            if (inFullscreen()) leaveFullscreen();
            guardedLeaving = false;
            document.title = document.title + texts.endedTitle;
            show(texts.ended, 'ended');
        },
    };

    // The page's line in place of the picture, with neither the on-screen keys nor their toggle:
    // the end of a run ('ended', with the button that starts the next) or a failure ('failed').
    function show(text, shownPhase) {
        phase = shownPhase;
        screenInWords.clear(text);
        canvas.hidden = true;
        messageText.textContent = text;
        restartButton.textContent = texts.restart;
        restartButton.hidden = shownPhase !== 'ended';
        message.hidden = false;
        showStrip();
        if (shownPhase === 'ended') restartButton.focus();
    }

    let guardedLeaving = false;
    window.addEventListener('beforeunload', event => {
        if (!guardedLeaving) return;
        event.preventDefault();
        event.returnValue = '';  // older browsers ask only when it is set
    });

    // --- Starting a run --------------------------------------------------------------------------
    let compiled = null;

    function compileOnce() {
        if (!compiled && oneFile) {
            // A data block of the module gzipped, in base64 text; atob skips the blanks and line
            // ends in it. A file cut short has no block, or a part of one, which atob or the
            // gzip's own check refuses.
            compiled = new Promise(resolve => {
                if (!carriedModule) throw new Error('the page carries no module');
                const text = atob(carriedModule.textContent);
                const bytes = new Uint8Array(text.length);
                for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
                resolve(new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
            }).then(module => WebAssembly.compile(module));
        }
        if (!compiled) {
            const wasmUrl = new URL('dynchar.wasm', scriptUrl).href;
            const compileFetched = () => fetch(wasmUrl).then(response => {
                if (!response.ok) throw new Error(`dynchar.wasm: ${response.status} ${response.statusText}`);
                return response.arrayBuffer();
            }).then(bytes => WebAssembly.compile(bytes));
            compiled = WebAssembly.compileStreaming
                ? WebAssembly.compileStreaming(fetch(wasmUrl)).catch(compileFetched)
                : compileFetched();
        }
        return compiled;
    }

    // --- Keys held across a restart --------------------------------------------------------------
    // A key still held when a run starts (Enter on "Start again") goes on repeating; its repeats
    // are the old run's, so they are dropped until the key is released.
    const keysDown = new Set();
    let heldAtStart = new Set();
    window.addEventListener('keydown', event => {
        if (!event.repeat) heldAtStart.delete(event.code);
        keysDown.add(event.code);
    }, true);
    window.addEventListener('keyup', event => {
        keysDown.delete(event.code);
        heldAtStart.delete(event.code);
    }, true);
    window.addEventListener('blur', () => keysDown.clear());

    function start() {
        phase = 'running';
        heldAtStart = new Set(keysDown);
        keys = [];
        keyArrived = null;
        message.hidden = true;
        canvas.hidden = false;
        showStrip();
        canvas.focus();
        createDynchar({
            page,
            print: text => console.log(text),
            printErr: text => console.warn(text),
            instantiateWasm(imports, receive) {
                compileOnce()
                    .then(module => WebAssembly.instantiate(module, imports).then(instance => receive(instance, module)))
                    .catch(error => {
                        console.error(error);
                        show(whyNotLoaded(error), 'failed');
                    });
                return {};
            },
        });
    }

    // Why the program's module could not be had, in words that help: a place (a course platform,
    // a preview) whose security policy forbids compiling WebAssembly, where even the smallest
    // module does not compile; a file damaged on the way; the site's page opened as a file; or,
    // from a server, what went wrong as the browser puts it.
    function whyNotLoaded(error) {
        try {
            new WebAssembly.Module(new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]));
        } catch {
            return texts.wasmForbidden;
        }
        if (oneFile) return texts.fileDamaged;
        return location.protocol === 'file:' ? texts.notLoadedFromFile
                                             : texts.notLoadedFromServer.replace('%s', String(error.message || error));
    }

    // On the ended page the button, or a click or a tap anywhere that began there, starts the
    // next run: the tap on an on-screen Esc that ended the program is not one.
    let pressedOnEndedPage = false;
    document.addEventListener('pointerdown', () => { pressedOnEndedPage = phase === 'ended'; }, true);
    document.addEventListener('click', event => {
        if (phase === 'ended' && (pressedOnEndedPage || event.target === restartButton)) start();
    });

    // --- Size ------------------------------------------------------------------------------------
    // The picture gets the room beside the on-screen keys, where they are shown, and below the
    // keys' toggle where it would stand on the picture. Its size is chosen in device pixels: a
    // whole number of them a picture pixel wherever that fills at least 80 % of the room (the
    // largest 4:3 box in it). Elsewhere (1366 x 768, a phone, 125 % or 150 % display scaling) the
    // picture fills the room: the canvas is drawn at the next whole factor and the browser scales
    // it down smoothly, so that every picture pixel comes out the same size, its edges soft,
    // where a scaling by a factor like 1.6 would make every other column twice as wide.
    const wholeFactorShare = 0.8;
    const toggleGapPx = 4;  // CSS pixels between the toggle and the picture below it
    let drawnScale = 1;     // canvas pixels a picture pixel, each way

    // The picture's size and place in a room of CSS pixels, in device pixels; drawnScale 1 for a
    // whole factor, else the factor the canvas is drawn at before the browser scales it down.
    function sizeIn(roomWidth, roomHeight, ratio) {
        const widthPx = Math.floor(roomWidth * ratio + 1e-6), heightPx = Math.floor(Math.max(roomHeight, 0) * ratio + 1e-6);
        const fill = Math.min(widthPx / picture.width, heightPx / picture.height);
        const whole = Math.floor(fill + 1e-9);
        if (whole >= 1 && whole >= wholeFactorShare * fill) {
            return {width: picture.width * whole, height: picture.height * whole, drawnScale: 1, roomWidth: widthPx, roomHeight: heightPx};
        }
        // Smoothly scaled, the picture may take a part of a device pixel: it keeps its 4:3 exactly.
        return {width: picture.width * fill, height: picture.height * fill, drawnScale: whole + 1,
                roomWidth: widthPx, roomHeight: heightPx};
    }

    // The size fit() chose, and where place() puts it.
    let placed = null;

    function fit() {
        document.body.classList.toggle('portrait', window.innerHeight > window.innerWidth);
        const ratio = window.devicePixelRatio || 1;
        let size = sizeIn(stage.clientWidth, stage.clientHeight, ratio);
        let bandPx = 0;  // device pixels kept free above and below the picture for the toggle
        if (!stripToggle.hidden) {
            const toggle = stripToggle.getBoundingClientRect(), room = stage.getBoundingClientRect();
            const top = room.top + (size.roomHeight - size.height) / 2 / ratio;
            const right = room.left + (size.roomWidth + size.width) / 2 / ratio;
            if (top < toggle.bottom + toggleGapPx && right > toggle.left - toggleGapPx) {
                const band = toggle.bottom + toggleGapPx - room.top;
                size = sizeIn(stage.clientWidth, stage.clientHeight - 2 * band, ratio);
                bandPx = Math.ceil(band * ratio);
            }
        }
        if (zoomed) size = twice(size);
        // A canvas given a size, even its own, is cleared: only a new size is set and painted.
        drawnScale = size.drawnScale;
        if (canvas.width !== picture.width * drawnScale || canvas.height !== picture.height * drawnScale) {
            canvas.width = picture.width * drawnScale;
            canvas.height = picture.height * drawnScale;
            paint();
        }
        canvas.dataset.drawnScale = String(drawnScale);
        canvas.style.imageRendering = drawnScale === 1 ? 'pixelated' : 'auto';
        canvas.style.width = size.width / ratio + 'px';
        canvas.style.height = size.height / ratio + 'px';
        placed = {size, bandPx, ratio};
        place();
        fitLabels();
    }

    // The canvas in the room: in its middle, or, enlarged, where the finger has moved it. On whole
    // device pixels, so that no row or column of them is split between two picture pixels.
    function place() {
        const {size, bandPx, ratio} = placed;
        const left = zoomed ? along(size.roomWidth, size.width, 'x') : (size.roomWidth - size.width) / 2;
        const top = zoomed ? along(size.roomHeight, size.height, 'y') : (size.roomHeight - size.height) / 2;
        canvas.style.left = Math.floor(left) / ratio + 'px';
        canvas.style.top = (bandPx + Math.floor(top)) / ratio + 'px';
    }

    // --- Twice the size, on a touch screen --------------------------------------------------------
    // Where the pointer is coarse (a phone, a tablet), a double tap on the picture shows it at twice
    // its size in the same room, the point tapped staying under the finger; a finger moves it
    // about, and the next double tap brings it back. The program goes on meanwhile: taps on the
    // picture are no keys.
    const doubleTapMs = 500;     // the longest time from the end of a tap to the end of the next
    const tapSlopPx = 10;        // CSS pixels a finger may move in a tap
    const doubleTapSlopPx = 40;  // CSS pixels between the two taps of a double tap
    // Beyond this many device pixels a picture pixel the enlarged picture is scaled directly (at
    // 4.6, each picture pixel 4 or 5 device pixels wide), rather than drawn on a canvas of tens of
    // millions of pixels.
    const largestDrawnScale = 4;
    let zoomed = false;
    // The picture's point at the middle of the room while enlarged, in fractions of its width and height.
    const zoomCentre = {x: 0.5, y: 0.5};

    // A size from sizeIn at twice the device pixels a picture pixel: a whole factor stays whole.
    function twice(size) {
        let factor = 2 * size.width / picture.width;
        if (Math.abs(factor - Math.round(factor)) < 1e-6) factor = Math.round(factor);
        const drawn = Number.isInteger(factor) || factor > largestDrawnScale ? 1 : Math.floor(factor) + 1;
        return {...size, width: picture.width * factor, height: picture.height * factor, drawnScale: drawn};
    }

    // Where the enlarged picture starts along one side of the room (`axis` 'x' or 'y' of
    // zoomCentre): longer than the room, it covers it, its centre point as near the room's middle
    // as that allows; shorter, it stands in the middle.
    function along(room, length, axis) {
        if (length <= room) return (room - length) / 2;
        const start = Math.min(0, Math.max(room - length, room / 2 - zoomCentre[axis] * length));
        zoomCentre[axis] = (room / 2 - start) / length;
        return start;
    }

    function toggleZoom(x, y) {
        if (!zoomed) {
            const shown = canvas.getBoundingClientRect(), room = stage.getBoundingClientRect();
            zoomCentre.x = (x - shown.left) / shown.width + (room.width / 2 - (x - room.left)) / (2 * shown.width);
            zoomCentre.y = (y - shown.top) / shown.height + (room.height / 2 - (y - room.top)) / (2 * shown.height);
        }
        zoomed = !zoomed;
        canvas.dataset.zoomed = String(zoomed);
        fit();
    }

    let finger = null;   // the finger on the picture: {id, x, y, lastX, lastY, moved}
    let lastTap = null;  // where and when the last tap on the picture ended: {x, y, time}

    canvas.addEventListener('pointerdown', event => {
        canvas.focus();
        if (event.pointerType !== 'touch' || !event.isPrimary || !coarsePointer.matches) return;
        finger = {id: event.pointerId, x: event.clientX, y: event.clientY, lastX: event.clientX, lastY: event.clientY, moved: false};
    });
    canvas.addEventListener('pointermove', event => {
        if (!finger || event.pointerId !== finger.id) return;
        if (Math.hypot(event.clientX - finger.x, event.clientY - finger.y) > tapSlopPx) finger.moved = true;
        if (zoomed) {
            const {size, ratio} = placed;
            zoomCentre.x -= (event.clientX - finger.lastX) * ratio / size.width;
            zoomCentre.y -= (event.clientY - finger.lastY) * ratio / size.height;
            place();
        }
        finger.lastX = event.clientX;
        finger.lastY = event.clientY;
    });
    canvas.addEventListener('pointerup', event => {
        if (!finger || event.pointerId !== finger.id) return;
        const moved = finger.moved;
        finger = null;
        const last = lastTap;
        lastTap = moved ? null : {x: event.clientX, y: event.clientY, time: event.timeStamp};
        if (!moved && last && event.timeStamp - last.time <= doubleTapMs &&
            Math.hypot(event.clientX - last.x, event.clientY - last.y) <= doubleTapSlopPx) {
            lastTap = null;
            toggleZoom(event.clientX, event.clientY);
        }
    });
    canvas.addEventListener('pointercancel', () => { finger = null; });

    // The canvas's pixels where it is drawn larger than the picture, each picture pixel a square
    // of drawnScale of them, brought up to date in place where the picture changes (an
    // ImageData, and the same pixels one 32-bit value each); made anew when the canvas's size
    // changes.
    const enlarged = {image: null, pixels: null};

    // The picture onto the canvas, each picture pixel a square of drawnScale canvas pixels: the
    // whole of it, or an area (in picture pixels) that has changed.
    function paint(left = 0, top = 0, width = picture.width, height = picture.height) {
        // Nothing shown yet, or a memory that has grown since (the next picture comes at once).
        if (!picture.image || picture.image.data.length === 0) return;
        const scale = canvas.width / picture.width;
        if (scale === 1) {
            context.putImageData(picture.image, 0, 0, left, top, width, height);
            return;
        }
        if (!enlarged.image || enlarged.image.width !== canvas.width || enlarged.image.height !== canvas.height) {
            enlarged.image = new ImageData(canvas.width, canvas.height);
            enlarged.pixels = new Uint32Array(enlarged.image.data.buffer);
            [left, top, width, height] = [0, 0, picture.width, picture.height];
        }
        const from = picture.pixels, to = enlarged.pixels, across = canvas.width;
        for (let y = top; y < top + height; ++y) {
            const row = y * scale * across;
            for (let x = left, at = row + left * scale; x < left + width; ++x) {
                const pixel = from[y * picture.width + x];
                for (let end = at + scale; at < end; ++at) to[at] = pixel;
            }
            const start = row + left * scale, end = row + (left + width) * scale;
            for (let copy = 1; copy < scale; ++copy) to.copyWithin(start + copy * across, start, end);
        }
        context.putImageData(enlarged.image, 0, 0, left * scale, top * scale, width * scale, height * scale);
    }

    // Each on-screen key's label in its key: a label wider than its key gets a smaller font.
    function fitLabels() {
        if (strip.hidden) return;
        for (const button of strip.children) {
            button.style.fontSize = '';
            for (let tries = 0; tries < 4 && button.scrollWidth > button.clientWidth; ++tries) {
                const size = parseFloat(getComputedStyle(button).fontSize);
                button.style.fontSize = Math.floor(size * 0.95 * button.clientWidth / button.scrollWidth * 2) / 2 + 'px';
            }
        }
    }

    window.addEventListener('resize', fit);
    // A change of the device pixel ratio alone (the window dragged to a screen of another
    // scaling, the browser's zoom where it keeps the window's size in CSS pixels) is no resize:
    // a query for the ratio of now tells when that ratio ends, where the browser says so, and is
    // asked again for the next; a look twice a second finds a change that is not told (Chromium
    // tells none of a ratio it emulates).
    function fitOnNewRatio() {
        window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change', () => {
            fit();
            fitOnNewRatio();
        }, {once: true});
    }
    fitOnNewRatio();
    setInterval(() => {
        if (placed && (window.devicePixelRatio || 1) !== placed.ratio) fit();
    }, 500);

    // The program reads the address's options as it starts. A fragment typed into the address
    // bar changes the address without loading the page again: the page does so itself.
    window.addEventListener('hashchange', () => location.reload());

    // --- The keyboard, PrintScreen and fullscreen ------------------------------------------------
    // The keys are taken on the document, wherever the focus is (the canvas, the page beside it,
    // a button clicked), so that no click leaves the program without them; a dialog of the page
    // (the licences) keeps its own.
    const inDialog = event => event.target instanceof Element && event.target.closest('dialog') !== null;
    document.addEventListener('keydown', event => {
        if (inDialog(event)) return;
        if (phase === 'ended') {
            if (event.key === 'Enter' && !event.repeat) {
                event.preventDefault();  // the button's own Enter would start a second run
                start();
            }
            return;
        }
        if (phase !== 'running') return;
        if (event.repeat && heldAtStart.has(event.code)) {
            event.preventDefault();
            return;
        }
        const press = keyOf(event);
        if (!press) return;
        if (press.prevent) event.preventDefault();
        if (press.fullscreen) {
            if (!event.repeat) toggleFullscreen();
        } else if (press.save) {
            if (!event.repeat) pushKey(saveFlag);
        } else {
            pushKey(press.value);
        }
    });

    // Some systems report PrintScreen only as it is released.
    document.addEventListener('keyup', event => {
        if (event.key === 'PrintScreen' && phase === 'running' && !inDialog(event)) pushKey(saveFlag);
    });

    // --- The on-screen keys -----------------------------------------------------------------------
    // Each button stands for a key (data-key, the KeyboardEvent.key it sends) and sends it through
    // keyOf and pushKey, as the keyboard does. A tap is one key: a held button does not repeat.
    // Buttons take no focus, so the canvas keeps it and no device keyboard comes up.
    const stripKeys = [
        'ArrowUp', 'ArrowDown', 'Escape', 'Enter', '7', '8', '9', 'Backspace',
        '4', '5', '6', '-', '1', '2', '3', '.', '0', ',', 'e', 'q', 'w', 'r', 'p', 'o',
    ];
    // The legend screen's keys and the parameter each chooses (e also types exponents).
    const parameterOf = {q: 'Q', w: 'Xk', e: 'Xn', r: 'K', p: 'T2', o: 'T1'};
    const coarsePointer = window.matchMedia('(pointer: coarse)');
    let stripChosen = null;  // shown or hidden by the toggle; null: as the pointer decides

    strip.replaceChildren();  // a saved copy of the page holds the keys it showed
    for (const key of stripKeys) {
        const button = document.createElement('button');
        button.type = 'button';
        button.tabIndex = -1;
        button.dataset.key = key;
        button.textContent = texts.keyLabels[key] ?? key;
        // A symbol's key is named in words (a label of symbols alone is no text to hold); a
        // parameter's key by its letter and its parameter, as seen: "q Q".
        if (texts.keyNames[key]) button.setAttribute('aria-label', texts.keyNames[key]);
        if (parameterOf[key]) {
            button.appendChild(document.createTextNode(' '));
            button.appendChild(document.createElement('small')).textContent = parameterOf[key];
        }
        strip.appendChild(button);
    }

    strip.addEventListener('pointerdown', event => {
        event.preventDefault();
        const button = event.target.closest('button');
        if (!button) return;
        const press = keyOf({key: button.dataset.key, code: '', ctrlKey: false, altKey: false, metaKey: false});
        if (press && press.value !== undefined) pushKey(press.value);
        button.classList.add('pressed');
        setTimeout(() => button.classList.remove('pressed'), 150);
    });
    strip.addEventListener('contextmenu', event => event.preventDefault());

    // The strip, its toggle and the hint to turn a phone, as the phase and the pointer ask; the
    // picture at its own size again once the program has ended or the pointer is no longer coarse.
    function showStrip() {
        strip.hidden = phase !== 'running' || !(stripChosen ?? coarsePointer.matches);
        stripToggle.hidden = phase !== 'running' || coarsePointer.matches;
        turnHint.hidden = phase !== 'running';
        if (zoomed && (phase !== 'running' || !coarsePointer.matches)) zoomed = false;
        canvas.dataset.zoomed = String(zoomed);
        stripToggle.setAttribute('aria-pressed', String(!strip.hidden));
        fit();
    }

    turnHint.textContent = texts.turnHint;
    stripToggle.textContent = texts.keysToggle;
    stripToggle.title = texts.keysToggleTitle;
    stripToggle.addEventListener('pointerdown', event => event.preventDefault());
    stripToggle.addEventListener('click', () => {
        stripChosen = strip.hidden;
        showStrip();
        canvas.focus();
    });
    coarsePointer.addEventListener('change', showStrip);

    // The Fullscreen API, or Safari's older prefixed one.
    function inFullscreen() {
        return Boolean(document.fullscreenElement || document.webkitFullscreenElement);
    }

    function leaveFullscreen() {
        const exit = document.exitFullscreen || document.webkitExitFullscreen;
        if (exit) Promise.resolve(exit.call(document)).catch(() => {});
    }

    function toggleFullscreen() {
        if (inFullscreen()) return leaveFullscreen();
        const root = document.documentElement;
        const enter = root.requestFullscreen || root.webkitRequestFullscreen;
        if (enter) Promise.resolve(enter.call(root)).catch(() => {});
    }

    // The picture as NAME in the browser's downloads, with the text chunks every saved picture has.
    function savePictureAs(picture, name) {
        const chunkTexts = {...pictureTexts, 'Creation Time': new Date().toUTCString()};
        picture.toBlob(blob => {
            if (!blob) return;
            blob.arrayBuffer().then(bytes => download(new Blob([withTexts(new Uint8Array(bytes), chunkTexts)], {type: 'image/png'}), name));
        }, 'image/png');
    }

    // --- The licences ---------------------------------------------------------------------------
    // The link opens the notices (THIRD-PARTY-NOTICES.txt of the site, or the copy that
    // dynchar.html carries) in a dialog over the program, which meanwhile gets no keys; Esc or the
    // button closes it and gives the keys back. A browser without dialogs, or a notices file that
    // cannot be fetched, opens them in a new tab.
    const licencesLink = document.getElementById('licences');
    const licencesDialog = document.getElementById('licences-dialog');
    const licencesText = document.getElementById('licences-text');
    const carriedLicences = document.getElementById('dynchar-licences');
    document.getElementById('licences-close').textContent = texts.close;
    if (licencesDialog.open) licencesDialog.close();  // as a saved copy of the page may hold it

    function openLicencesInATab() {
        window.open(licencesLink.href, '_blank', 'noopener');
    }

    if (typeof licencesDialog.showModal === 'function') {
        // The canvas keeps the focus until the dialog takes it, and gets it back from it.
        licencesLink.addEventListener('pointerdown', event => event.preventDefault());
        licencesLink.addEventListener('click', event => {
            event.preventDefault();
            const shown = licencesText.textContent
                ? Promise.resolve()
                : carriedLicences ? Promise.resolve().then(() => { licencesText.textContent = carriedLicences.textContent; })
                : fetch(licencesLink.href).then(response => {
                    if (!response.ok) throw new Error(response.statusText);
                    return response.text();
                }).then(text => {
                    licencesText.textContent = text;
                });
            shown.then(() => {
                if (!licencesDialog.open) licencesDialog.showModal();
                licencesText.scrollTop = 0;
            }).catch(openLicencesInATab);
        });
        licencesDialog.addEventListener('close', () => {
            if (!canvas.hidden) canvas.focus();
            else if (!restartButton.hidden) restartButton.focus();
        });
    }

    function download(blob, name) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }

    // --- Text chunks of the pictures -----------------------------------------------------------
    // What every saved picture says of itself (Software, Description), as the window program's do.
    const pictureTexts = {};

    const crcTable = Array.from({length: 256}, (_, n) => {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });

    function crc32(bytes) {
        let c = 0xFFFFFFFF;
        for (const b of bytes) c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
        return (c ^ 0xFFFFFFFF) >>> 0;
    }

    // The PNG with a tEXt chunk for each keyword and text (Latin-1; other characters become "?"),
    // right after its header chunk.
    function withTexts(png, chunkTexts) {
        const chunks = [];
        for (const [keyword, text] of Object.entries(chunkTexts)) {
            if (!text) continue;
            const data = Array.from(keyword + '\0' + text, c => (c.codePointAt(0) < 256 ? c.codePointAt(0) : 63));
            const body = new Uint8Array([0x74, 0x45, 0x58, 0x74, ...data]);  // "tEXt" and its data
            const chunk = new Uint8Array(body.length + 8);
            const view = new DataView(chunk.buffer);
            view.setUint32(0, data.length);
            chunk.set(body, 4);
            view.setUint32(4 + body.length, crc32(body));
            chunks.push(chunk);
        }
        const headerEnd = 8 + 25;  // the signature and the IHDR chunk
        const out = new Uint8Array(png.length + chunks.reduce((n, c) => n + c.length, 0));
        out.set(png.subarray(0, headerEnd), 0);
        let at = headerEnd;
        for (const chunk of chunks) {
            out.set(chunk, at);
            at += chunk.length;
        }
        out.set(png.subarray(headerEnd), at);
        return out;
    }

    // The local time, "2026-12-31 14:30:05", in front of the record's and the samples' lines.
    function localTime() {
        const now = new Date();
        const two = n => String(n).padStart(2, '0');
        return now.getFullYear() + '-' + two(now.getMonth() + 1) + '-' + two(now.getDate()) + ' ' +
               two(now.getHours()) + ':' + two(now.getMinutes()) + ':' + two(now.getSeconds());
    }

    // --- The record ("?record") and the samples of the curves ("?samples") -----------------------
    // Kept in the page for as long as it is open, through every start again; each offered as a
    // file by a button of its own.
    function offerLines(id, name, title) {
        const lines = [];
        const button = document.getElementById(id);
        button.textContent = name;
        button.hidden = true;  // a saved copy of the page may hold it shown
        button.title = title;
        button.addEventListener('pointerdown', event => event.preventDefault());
        button.addEventListener('click', () => {
            download(new Blob([lines.join('\n') + '\n'], {type: 'text/csv'}), name);
            canvas.focus();
        });
        return [lines, button];
    }
    const [recordLines, recordButton] = offerLines('record', 'record.csv', texts.recordTitle);
    const [samplesLines, samplesButton] = offerLines('samples', 'samples.csv', texts.samplesTitle);

    // --- The screen in words, for screen readers --------------------------------------------------
    // The program hands over its screen's texts when it starts to wait for a key and they have
    // changed (page.screenWords): the page keeps them in the document as text, hidden from sight,
    // names the picture by what it shows, and tells a screen reader what is new through a polite
    // live region. A picture that changes alone (a curve growing) costs nothing here. The texts
    // are the program's Ukrainian (lang="uk"); a line of Latin words alone (the menu) is English.
    // The page's own words in its language, as \u escapes so that they survive any charset.
    const screenInWords = (function () {
        const tables = {
            en: {
                heading: 'dynchar: the step response of a linear element',
                words: 'What the screen shows',
                picture: 'The program\'s screen',
                keys: 'On-screen keys',
                selected: 'selected',
                erased: 'erased',
            },
            uk: {
                heading: 'dynchar: \u043f\u0435\u0440\u0435\u0445\u0456\u0434\u043d\u0430 \u0445\u0430\u0440\u0430\u043a\u0442\u0435\u0440\u0438\u0441\u0442\u0438\u043a\u0430 \u043b\u0456\u043d\u0456\u0439\u043d\u043e\u0457 \u043b\u0430\u043d\u043a\u0438',
                words: '\u0429\u043e \u043f\u043e\u043a\u0430\u0437\u0443\u0454 \u0435\u043a\u0440\u0430\u043d',
                picture: '\u0415\u043a\u0440\u0430\u043d \u043f\u0440\u043e\u0433\u0440\u0430\u043c\u0438',
                keys: '\u0415\u043a\u0440\u0430\u043d\u043d\u0456 \u043a\u043b\u0430\u0432\u0456\u0448\u0456',
                selected: '\u0432\u0438\u0431\u0440\u0430\u043d\u043e',
                erased: '\u0441\u0442\u0435\u0440\u0442\u043e',
            },
        };
        const language = document.documentElement.lang === 'uk' ? 'uk' : 'en';
        const own = tables[language];
        const lines = document.getElementById('words-lines');
        const news = document.getElementById('words-news');
        let shown = {lines: [], name: ''};

        document.getElementById('heading').textContent = own.heading;
        document.getElementById('words-heading').textContent = own.words;
        strip.setAttribute('aria-label', own.keys);
        canvas.setAttribute('aria-label', own.picture);

        // The language of a line: Ukrainian where it has Cyrillic letters (as the region is),
        // English where it has Latin words alone.
        function languageOf(text) {
            if (/[\u0400-\u04ff]/.test(text)) return null;
            return /[A-Za-z]{3,}/.test(text) ? 'en' : null;
        }

        function line(tag, text) {
            const element = document.createElement(tag);
            element.textContent = text;
            const lang = languageOf(text);
            if (lang) element.lang = lang;
            return element;
        }

        // What is new since the last screen: its name when it changed, the selection when it
        // moved, and each line that was not there; of a line typed on, only what was typed, and
        // of one cut short by Backspace, what was erased.
        function newsOf(now) {
            const told = [];
            if (now.name && now.name !== shown.name) told.push({text: now.name, lang: language});
            const before = shown.lines.map(l => l.text);
            const selected = now.lines.find(l => l.selected);
            const selectedBefore = shown.lines.find(l => l.selected);
            if (selected && (!selectedBefore || selectedBefore.text !== selected.text) && now.name === shown.name) {
                told.push({text: selected.text + ', ' + own.selected, lang: languageOf(selected.text) || 'uk'});
            }
            const added = [];
            for (const {text} of now.lines) {
                const at = before.indexOf(text);
                if (at >= 0) before.splice(at, 1);
                else added.push(text);
            }
            for (const text of added) {
                // A plot's numbers on its axes, many new lines of figures alone, stay in the copy
                // but are not told; a number typed on a line of its own is.
                if (added.length > 1 && /^[-+\d.,\s]+$/.test(text)) continue;
                const typedOn = before.find(old => text.startsWith(old) && old.length > 0);
                const erasedFrom = before.find(old => old.startsWith(text) && old.length > text.length);
                if (typedOn === undefined && erasedFrom !== undefined) {
                    told.push({text: own.erased + ' ' + erasedFrom.slice(text.length).trim(), lang: language});
                    continue;
                }
                const typed = typedOn !== undefined ? text.slice(typedOn.length).trim() : text;
                if (typed) told.push({text: typed, lang: languageOf(typed) || 'uk'});
            }
            return told;
        }

        // The live region says the lines (none: it keeps what it said last).
        function tell(told) {
            if (!told.length) return;
            news.replaceChildren(...told.map(({text, lang}) => {
                const element = document.createElement('p');
                element.textContent = text;
                element.lang = lang;
                return element;
            }));
        }

        return {
            // Lines as the back-end hands them over: a flag, 1 for the selected one, and the text,
            // each ended by \x1e.
            show(linesText, nameEnglish, nameUkrainian) {
                const now = {
                    lines: linesText.split('\x1e').filter(Boolean).map(l => ({selected: l[0] === '1', text: l.slice(1)})),
                    name: language === 'uk' ? nameUkrainian : nameEnglish,
                };
                canvas.setAttribute('aria-label', now.name || own.picture);
                // A menu is a list with its marked item selected.
                const menu = now.lines.some(l => l.selected);
                let into = lines;
                lines.replaceChildren();
                if (menu) {
                    into = lines.appendChild(document.createElement('div'));
                    into.setAttribute('role', 'listbox');
                    into.setAttribute('aria-label', now.name || own.picture);
                    into.lang = language;
                }
                for (const {text, selected} of now.lines) {
                    const element = into.appendChild(line(menu ? 'div' : 'p', text));
                    if (menu) {
                        element.setAttribute('role', 'option');
                        element.setAttribute('aria-selected', String(selected));
                        if (!element.lang) element.lang = 'uk';
                    }
                }
                tell(newsOf(now));
                shown = now;
            },
            // A line of the page's own, in its language (a notice over the picture).
            announce(text) {
                tell([{text, lang: language}]);
            },
            // The program has ended, or could not start: its words go with its picture, and the
            // page's line in its place is told.
            clear(text) {
                lines.replaceChildren();
                shown = {lines: [], name: ''};
                canvas.setAttribute('aria-label', own.picture);
                tell([{text, lang: language}]);
            },
        };
    })();

    // For the page's tests.
    window.dynchar = {keyOf, withTexts, recordLines, samplesLines, pictureTexts: () => ({...pictureTexts})};
    showStrip();
    start();
})();
