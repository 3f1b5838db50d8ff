package com.tarmac.game;

import android.app.Activity;
import android.app.AlarmManager;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.net.Uri;
import android.os.Build;
import android.util.Log;

// The Java end of the platform layers the native game calls through JNI
// (cpp/phone_platform.cpp). Every method is static and may be called from the game's
// thread; what touches the UI is posted to the activity's thread.
public final class PlatformBridge {
    private static final String TAG = "Tarmac";
    // The notification channel of the local-notifications rules.
    static final String CHANNEL_ID = "channel_id";
    private static Activity activity;

    private PlatformBridge() {}

    static void attach(Activity a) {
        activity = a;
        if (Build.VERSION.SDK_INT >= 26) {
            NotificationChannel channel = new NotificationChannel(CHANNEL_ID, "Default Channel",
                    NotificationManager.IMPORTANCE_HIGH);
            channel.setDescription("Generic notifications");
            a.getSystemService(NotificationManager.class).createNotificationChannel(channel);
        }
    }

    // Link opening: the native side has already refused anything but http, https and
    // market links (Application::IsAllowedLink).
    public static boolean openLink(String url) {
        if (activity == null) return false;
        try {
            activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
            return true;
        } catch (ActivityNotFoundException e) {
            Log.w(TAG, "no app opens " + url);
            return false;
        }
    }

    // The store page of a game (the rate-us dialog, the cross promotion).
    public static boolean openStore(String packageName) {
        return openLink("market://details?id=" + packageName);
    }

    // Local notifications: one reminder at a time, `delayMinutes` from now.
    public static void scheduleReminder(String title, String text, long delayMinutes) {
        if (activity == null) return;
        Context c = activity.getApplicationContext();
        ReminderReceiver.store(c, title, text);
        AlarmManager alarms = c.getSystemService(AlarmManager.class);
        long at = System.currentTimeMillis() + delayMinutes * 60_000L;
        ReminderReceiver.storeTime(c, at);
        alarms.set(AlarmManager.RTC_WAKEUP, at, ReminderReceiver.pending(c));
    }

    public static void cancelAllReminders() {
        if (activity == null) return;
        Context c = activity.getApplicationContext();
        c.getSystemService(AlarmManager.class).cancel(ReminderReceiver.pending(c));
        c.getSystemService(NotificationManager.class).cancelAll();
        ReminderReceiver.storeTime(c, 0);
    }

    // Ads: the ad networks' SDKs are not part of this build (android/README.md). Until an
    // adapter is written against them these report that no ad is available, which the
    // game's ads manager already handles as "no fill".
    public static boolean isInterstitialReady() { return false; }
    public static boolean showInterstitial() { return false; }
    public static boolean isRewardedVideoReady() { return false; }
    public static boolean showRewardedVideo() { return false; }
    public static void showBanner(boolean visible) {}
}
