/*
 * Holds the table of sound items and loads their recordings in two steps. DecodeWaveList reads
 * each item's file from the game tree into the slot at the item's position and marks that slot
 * usable. InstallWaveList then defines every item on the device in table order, hands over the
 * usable recordings, and gathers the file names of the rest into one message. LoadWaveList runs
 * the two back to back. Only the install step needs the device.
 */
#include "audio/WaveList.h"

namespace orbane {

const std::array<WaveListEntry, kWaveCount>& WaveListTable() {
  // The table is a function-local static, built on the first call. Each entry's position equals
  // its index in the array, and DecodeWaveList and InstallWaveList rely on that when they index
  // waves and usable by position.
  static const std::array<WaveListEntry, kWaveCount> table = {{
      {0, "Pohyblivy_cil_-_Musi_zustat_na_pozici_0", true, 1},
      {1, "Jeep_-_Musi_zustat_na_pozici_1", true, 1},
      {2, "Clun_-_Musi_zustat_naPozici_2", true, 1},
      {3, "Vlak_-_Musi_zustat_na_pozici_3", true, 1},
      {4, "Vrtulnik_-_Musi_zustat_na_pozici_4", true, 0},
      {5, "Special_copter_-_Musi_zustat_na_pozici_5", true, 0},
      {6, "Tank_-_Musi_zustat_na_pozici_6", true, 0},
      {7, "A10_-_Musi_zustat_na_pozici_7", true, 0},
      {8, "Pip_-_Musi_zustat_na_pozici_8", true, 0},
      {9, "Do-X_-_Musi_zustat_na_pozici_9", true, 0},
      {10, "Mech_1_-_Musi_zustat_na_pozici_10", true, 0},
      {11, "Zvire_1_-_Musi_zustat_na_pozici_11", true, 0},
      {12, "Mech_2_-_Musi_zustat_na_pozici_12", true, 0},
      {13, "Nic_-_Musi_zustat_na_pozici_13", false, 1},
      {14, "Tezky_motor_-_Musi_zustat_na_pozici_14", true, 0},
      {15, "Ambience_night_-_Musi_zustat_na_pozici_15", false, 1},
      {16, "Ambience_day_-_Musi_zustat_na_pozici_16", false, 1},
      {17, "Dargonfly_-_Musi_zustat_na_pozici_17", true, 0},
      {18, "Axe_-_Musi_zustat_na_pozici_18", true, 0},
      {19, "Exploze_1_-_Musi_zustat_na_pozici_19", false, 1},
      {20, "Gun_1_-_Musi_zustat_na_pozici_20", false, 7},
      {21, "Gun_2_-_Musi_zustat_na_pozici_21", false, 7},
      {22, "Gun_3_-_Musi_zustat_na_pozici_22", false, 1},
      {23, "DoZeme", false, 7},
      {24, "NastreleniKoliku", false, 1},
      {25, "UtrzeniKabelu", false, 1},
      {26, "Sink1", false, 1},
      {27, "OutOfCannonAmmo", false, 1},
      {28, "Splash1", false, 1},
      {29, "Thunder1", false, 10},
      {30, "Rain", true, 1},
      {31, "RotorSound1", true, 2},
      {32, "Klik1", false, 1},
      {33, "Teleport", false, 1},
      {34, "MsgBeep", false, 0},
      {35, "Argh", false, 0},
      {36, "N", false, 1},
      {37, "KonecStrelby", false, 0},
      {38, "Zasah1", false, 7},
      {39, "Zasah2", false, 7},
      {40, "Elektrina_-_Musi_zustat_na_pozici_40", true, 0},
      {41, "Elektr", false, 0},
      {42, "Elektr2", false, 0},
      {43, "Radio", false, 1},
      {44, "Sum", true, 1},
      {45, "Su-TECH_-_Musi_zustat_na_pozici_45", true, 1},
      {46, "Su-TECH-Falling_-_Musi_zustat_na_pozici_46", true, 1},
      {47, "Hydrant_-_Musi_zustat_na_pozici_47", true, 1},
      {48, "Bzucak_-_Musi_zustat_na_pozici_48", true, 1},
      {49, "DropperDoorOpen", false, 1},
      {50, "Pain", false, 0},
      {51, "MechParty1", false, 2},
      {52, "MechParty2", false, 1},
      {53, "MechParty3", false, 1},
      {54, "MechParty4", false, 1},
      {55, "MechParty5", false, 1},
      {56, "MechParty6", false, 1},
      {57, "MechParty7", false, 1},
  }};
  return table;
}

std::string WaveFileName(std::string_view name) { return "SOUNDS\\" + std::string(name) + ".wav"; }

DecodedWaveList DecodeWaveList(const GamePaths& paths) {
  DecodedWaveList out;
  for (const WaveListEntry& e : WaveListTable()) {
    const std::string game = WaveFileName(e.name);
    // An absent file leaves usable[i] false. It is reported later by InstallWaveList, not here.
    if (!paths.Exists(game)) continue;
    const auto i = static_cast<size_t>(e.position);
    // A recording that fails to decode throws, and catching the throw here lets the rest of the
    // list still load.
    try {
      out.waves[i] = LoadWavFile(paths.Resolve(game));
      out.usable[i] = true;
    } catch (const std::exception&) {
      // Stays silent; InstallWaveList names it.
    }
  }
  return out;
}

std::string InstallWaveList(SoundDevice& device, DecodedWaveList decoded) {
  std::string missing;
  for (const WaveListEntry& e : WaveListTable()) {
    const auto i = static_cast<size_t>(e.position);
    // Every item is defined, recording or not, so its position, loop flag and voice limit exist on
    // the device in all cases; only SetWave is skipped.
    device.Define(e.position, std::string(e.name), e.looped, e.maxCount);
    // decoded is taken by value, so each recording is moved into the device rather than copied.
    if (decoded.usable[i]) device.SetWave(e.position, std::move(decoded.waves[i]));
    else missing += (missing.empty() ? "" : ", ") + WaveFileName(e.name);
  }
  // An empty result means every item loaded. If items 30 and 43 were missing, the message would
  // end in "SOUNDS\Rain.wav, SOUNDS\Radio.wav", in table order.
  if (missing.empty()) return {};
  return "These sounds are missing or unreadable and stay silent: " + missing;
}

std::string LoadWaveList(SoundDevice& device, const GamePaths& paths) {
  return InstallWaveList(device, DecodeWaveList(paths));
}

}  // namespace orbane
