#pragma once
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
};
