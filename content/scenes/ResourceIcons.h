#pragma once
// Generated icons for the catalog's resource sprites ("resource_logs", ...): light shapes that an
// image tints with the resource's colour. Registered with the sprite library once; a picture that
// is already there (content that ships its own) is kept.
void RegisterResourceIcons();
