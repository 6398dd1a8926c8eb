#pragma once
#include <vector>

#include "economy/RequiredResource.h"

// A factory recipe: what one unit of the product consumes. Only the type of the product is read.
struct CraftReceipt {
    std::vector<RequiredResource> import;
    // The product ("export" in the data file; the word is reserved in C++).
    RequiredResource export_;
};
