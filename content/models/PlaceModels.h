#pragma once
#include <string>

#include "platform/runtime/Math.h"

class GameObject;

// The buildings and props that say what a place is, from a distance: a forest's trees and log
// piles, a mine's headframe and heaps, a sawmill's hall and stacked planks, an ironworks'
// chimneys, a market hall, the garage's workshop and fuel canopy. Static, flat-coloured, placed by a seeded generator so the same
// style and seed always give the same place. Built in the parent's frame.
namespace PlaceModels {

// `area` is the free ground the place may fill, centred on `centre` (x and z extent); the props
// keep inside it.
void Build(GameObject* parent, const std::string& style, const Vector3& centre, const Vector2& area,
           unsigned seed);

// Single pieces, for whoever places them by hand.
void Tree(GameObject* parent, const Vector3& at, float height, int kind);
void LogPile(GameObject* parent, const Vector3& at, float heading);
void PlankStack(GameObject* parent, const Vector3& at, float heading);
void Heap(GameObject* parent, const Vector3& at, float radius, const Vector3& rgb);
void Headframe(GameObject* parent, const Vector3& at, float heading);
void Hall(GameObject* parent, const Vector3& at, const Vector3& size, float heading, const Vector3& wallRgb,
          const Vector3& roofRgb);
void Chimney(GameObject* parent, const Vector3& at, float height);

}  // namespace PlaceModels
