// A MIDI file as the music player opens it: parsed, measured, opened and played to its end on the
// headless device.
#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "platform/MidiDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  try {
    const MidiFile midi = ParseMidiFile(fuzz::Bytes(data, size), "fuzz.mid");
    if (MidiLengthMs(midi) < 0) std::abort();
    (void)MidiLengthTicks(midi);
  } catch (const GameError&) {
  }
  fuzz::PutFile("MUSIC\\fuzz.mid", data, size);
  HeadlessMidiDevice device;
  if (device.Open(fuzz::Scratch() / "MUSIC" / "fuzz.mid").empty()) {
    if (!device.Play()) std::abort();
    std::vector<float> out(2 * 256);
    device.Render(out.data(), 256);
    device.FinishPiece();
    if (device.PositionMs() > device.LengthMs()) std::abort();
  }
  return 0;
}
