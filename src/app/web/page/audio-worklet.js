// The game's sound on the browser's audio thread: the page's main thread
// mixes blocks ahead (web_audio.cpp) and posts them here; this plays them in
// order, and silence while none is waiting (the main thread was held up).
// It tells the main thread every few blocks how many frames it has played (and
// how many it had to fill with silence), so the main thread keeps the queue
// short but never empty.
"use strict";
class PawvaleOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;
    this.played = 0;
    this.silent = 0;  // frames of silence while no block was waiting
    this.calls = 0;
    this.port.onmessage = (e) => {
      if (e.data === "clear") {
        this.blocks = [];
        this.offset = 0;
      } else {
        this.blocks.push(e.data);
      }
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    let i = 0;
    while (i < left.length && this.blocks.length) {
      const block = this.blocks[0];  // interleaved left, right
      while (i < left.length && this.offset < block.length) {
        left[i] = block[this.offset];
        right[i] = block[this.offset + 1];
        this.offset += 2;
        i++;
      }
      if (this.offset >= block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    this.played += i;
    if (this.played > 0) this.silent += left.length - i;
    left.fill(0, i);
    if (right !== left) right.fill(0, i);
    if (++this.calls % 4 === 0) this.port.postMessage([this.played, this.silent]);
    return true;
  }
}
registerProcessor("pawvale-output", PawvaleOutput);
