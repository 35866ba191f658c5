#pragma once
// Leaving a page of its own (results, shop) for the home screen. After a finished run the home
// scene is rebuilt first; otherwise it shows as it was left.
namespace home_return {

// A page opening over the home screen: the home screen's and the run's buttons would show
// through and take presses.
void CoverHome();

// With the home buttons.
void GoHome();
// And a run starts at once, as a tap on the home screen would start it.
void GoHomeAndPlay();

}  // namespace home_return
