#pragma once
// Generated icons of the loading bay's screen, white on transparent so an image tints them:
// "icon_truck" and "icon_crane" (the controls toggle), "icon_hook_open" and "icon_hook_closed"
// (the hook button), "icon_video" (rewarded videos), "icon_lock" (the tutorial lock), and
// "icon_rotate_left" / "icon_rotate_right" (the hook spin). Registered with the sprite library
// once; a picture that is already there is kept.
void RegisterLocationIcons();
