#pragma once
// Rain and snow, raindrop rings, fog, night with the searchlight, lightning and the night-vision
// noise, drawn over the world once per mission frame.
namespace orbane {

class Game;

void WeatherPass(Game& game);

}  // namespace orbane
