#pragma once
// The rule block of each mission, run by the mission frame while the mission is open and not
// paused. One function per mission, or per group of missions that share a block.
namespace orbane {

class Game;

void Mission1Rules(Game& game);
void Mission2Rules(Game& game);
void Mission3Rules(Game& game);
// Missions 4 and 5, the training duels.
void DuelRules(Game& game);
void Mission6Rules(Game& game);
void Mission7Rules(Game& game);
void Mission8Rules(Game& game);
void Mission9Rules(Game& game);
void Mission10Rules(Game& game);
// The decoy train and the siege of the island prison.
void Mission11Rules(Game& game);
void Mission12Rules(Game& game);
// The cargo train with the Extinguisher, and the cable to the station.
void Mission13Rules(Game& game);
void Mission14Rules(Game& game);
// The winter fight and the flight on a frozen gear.
void Mission15Rules(Game& game);
void Mission16Rules(Game& game);
// The waking in the new machine (a scene that runs unpaused) and its first flight.
void Mission17Rules(Game& game);
void Mission18Rules(Game& game);
// The night flight to the transmitters before dawn.
void Mission19Rules(Game& game);
void Mission20Rules(Game& game);
// Smoke in the cabin over the home base, and the last flight of the Su-TECH.
void Mission21Rules(Game& game);
void Mission22Rules(Game& game);
// The boats on the delta and the black gunship.
void Mission23Rules(Game& game);
void Mission24Rules(Game& game);
// The landing on the beaches, the service on the home pad, and the finale.
void Mission26Rules(Game& game);
// The mech party and the race over the desert circuit.
void Mission32Rules(Game& game);
void Mission34Rules(Game& game);
void Mission35Rules(Game& game);
// The trucks of Becherovka led through the fog with beacons.
void Mission25Rules(Game& game);
// The raids that keep coming back until a hundred are down.
void Mission36Rules(Game& game);
// The fight on a cable, and the dragonflies.
void Mission27Rules(Game& game);
void Mission30Rules(Game& game);
// The three comrades shouting for their drinks, and the rontahs herded to their feeding ground.
void Mission28Rules(Game& game);
void Mission29Rules(Game& game);
// The test pilot's reports over the launcher range, and the creatures driven from the sleeper.
void Mission31Rules(Game& game);
void Mission33Rules(Game& game);

// The after-rules, run every frame whatever the outcome and the pause.
// Mission 7: the transfer field over the deck once the helicopter has been sent.
void Mission7AfterRules(Game& game);
// Mission 13: the nuclear flash once the cargo is gone.
void Mission13AfterRules(Game& game);
// Mission 16: running dry after the gear froze turns the crash into the win.
void Mission16AfterRules(Game& game);
// Mission 22: the plane's wreck burns on with explosions now and then.
void Mission22AfterRules(Game& game);
// Mission 32: the loudspeakers' rhythm and the party's light.
void Mission32AfterRules(Game& game);
// Mission 27: the fourteen pivots already planted, once.
void Mission27AfterRules(Game& game);
// Mission 33: a helicopter that blows up by the sleeper is told off once.
void Mission33AfterRules(Game& game);

}  // namespace orbane
