// The audio worklet: plays the blocks of the machine's sound in the order they come, after a
// short store (so that the page's waits do not break it up), silence when none is there.
class ZumbelSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.at = 0;          // read position in blocks[0]
    this.stored = 0;      // samples waiting
    this.started = false;
    this.received = 0;    // samples that reached the worklet, for the page's tests
    this.port.onmessage = (e) => {
      this.blocks.push(e.data);
      this.stored += e.data.length;
      this.received += e.data.length;
      // More than half a second behind: the oldest goes, so the sound keeps up with the screen.
      while (this.stored > sampleRate / 2 && this.blocks.length > 1) {
        this.stored -= this.blocks[0].length - this.at;
        this.blocks.shift();
        this.at = 0;
      }
      this.port.postMessage(this.received);
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    if (!this.started && this.stored < sampleRate * 0.04) {
      out.fill(0);
      return true;
    }
    this.started = this.stored > 0;
    let i = 0;
    while (i < out.length && this.blocks.length > 0) {
      const b = this.blocks[0];
      const n = Math.min(out.length - i, b.length - this.at);
      out.set(b.subarray(this.at, this.at + n), i);
      i += n;
      this.at += n;
      this.stored -= n;
      if (this.at >= b.length) {
        this.blocks.shift();
        this.at = 0;
      }
    }
    out.fill(0, i);
    for (let c = 1; c < outputs[0].length; ++c) outputs[0][c].set(out);
    return true;
  }
}

registerProcessor('zumbel-sound', ZumbelSound);
