#pragma once
#include <string>

#include "platform/render/SpriteLibrary.h"

// The generated icons of the sprite library, drawn with anti-aliased edges into square pictures
// of `size` pixels.
class ProceduralIcons {
public:
    static SpriteLibrary::Picture Coin(int size = 96);
    static SpriteLibrary::Picture Skip(int size = 96);
    static SpriteLibrary::Picture Storage(int size = 96);
    // `direction` 0 right, 1 down, 2 left, 3 up.
    static SpriteLibrary::Picture Arrow(int direction, int size = 96);
    static SpriteLibrary::Picture Circle(int size = 96);
    static SpriteLibrary::Picture White();
    // A gloved hand pointing up, its fingertip at the top centre (the tutorial's tap pointer).
    static SpriteLibrary::Picture Hand(int size = 128);
    // A foreman's head in a yellow hard hat on a round badge (the tutorial popup's speaker).
    static SpriteLibrary::Picture Foreman(int size = 128);
    // A white rectangle of width x height pixels with corners rounded by `radius` pixels, for
    // panels drawn at about that size (tinted by the image's colour).
    static SpriteLibrary::Picture RoundedPanel(int width, int height, float radius);
    // The catalog's pictures: "coal", "iron", "logs", "ore", "planks" (unknown names: a crate).
    static SpriteLibrary::Picture Resource(const std::string& resource, int size = 96);
    // A trailer seen from the side, from its key's body ("timber", "boards", "dump", "none") and
    // format ("hitch_single", "short_triple", "long_short", ...), twice as wide as high.
    static SpriteLibrary::Picture Trailer(const std::string& body, const std::string& format,
                                          int height = 96);
};
