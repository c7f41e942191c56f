/*
 * Holds the 36 mission titles in campaign order and hands one out by its 1-based mission number,
 * checking the number against the table's size.
 */
#include "missions/MissionTitles.h"

namespace orbane {

// Order matters: entry k - 1 must stay mission k, so a new mission goes in at its own place and
// kCampaignMissions grows with it. Most entries hold two halves split at '|'; a few hold a single
// text with no '|'.
const std::array<std::string_view, kCampaignMissions> MissionTitles = {
    "FIRST STEPS|PRVNÍ KROKY",
    "*LOW* AMBITIONS|*NÍZKÉ* AMBICE",
    "SHOOTING-RANGE|STŘELNICE",
    "FACE TO FACE - part a|TVÁŘI V TVÁŘ - a",
    "FACE TO FACE - part b|TVÁŘI V TVÁŘ - b",
    "FACE TO FACE - part c|TVÁŘI V TVÁŘ - c",
    "DEFENDING AURORA|OBRANA AURORY",
    "-- AFTER THE TRANSFER --|----- PO TRANSFERU -----",
    "SOMETHING IN THE AIR|NĚCO VE VZDUCHU",
    "KEEP IT SECRET, KEEP IT SAFE|TAJNĚ A V BEZPEČÍ",
    "LOOK HOMEWARDS, APACHE|K DOMOVU SE DÍVEJ, APAČI",
    "SIEGE OF ALCATRAZ|OBLÉHÁNÍ ALCATRAZU",
    "HUNT FOR EXTINGUISHER|LOV NA EXTINGUISHER",
    "FINAL CONNECTIONS|BEZ DRÁTU TO NEPŮJDE",
    "EVERWINTER FIGHT|ZIMNÍ BOJ",
    "HORIZONTAL LIMIT",
    "----- THE NEW WORLD -----|----- Z NOVÉHO SVĚTA -----",
    "LEARNING TO FLY|UČIT SE LÉTAT",
    "FLYING SILENT AND DEEP|POTICHU A HLUBOKO",
    "POWER CUT|VÝPADEK",
    "TAKING FIRE|POD PALBOU",
    "FINAL FLIGHT OF THE Su-TECH|Su-TECHŮV POSLEDNÍ LET",
    "ONE LEFT BEHIND|POZADU",
    "BLACK HAWK UP|ČERNÝ JESTŘÁB ZAMĚŘEN",
    "LEAD 'EM ON|VEĎ JE DÁL",
    "OMAHA II",
    "* TIE (THE) FIGHTER *|* (PŘI)VAŽTE SI BOJOVNÍKA *",
    "* FACE TO THREE FACES *|* TVÁŘÍ VE TŘI TVÁŘE *",
    "* FEED 'EM ALL *|* KE KORYTŮM! *",
    "* TERMINAL VELOCITY *",
    "* DANCE IN FIRE *|* TANEC V OHNI *",
    "* MECH PARTY *|* MECH PÁRTY *",
    "* ENJOY THE SILENCE *|* UŽÍVAT TICHA *",
    "* THE FAST AND THE FAST *|* RYCHLE A RYCHLE *",
    "* THE ONLY WAY OUT IS THROUGH... *|* JEDINÁ CESTA VEN JE SKRZ... *",
    "* WE'LL BE BACK! *|* ONI SE VRÁTÍ! *",
};

std::string_view MissionTitle(int mission) {
  // The range check comes before the index, so 0, negatives and 37 give the empty view instead of
  // reading outside the array. Mission 1 reads entry 0 and mission 36 reads entry 35.
  return mission >= 1 && mission <= kCampaignMissions ? MissionTitles[static_cast<size_t>(mission - 1)]
                                                      : std::string_view();
}

}  // namespace orbane
