package com.tarmac.game;

import android.app.AlarmManager;
import android.app.Notification;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.content.SharedPreferences;

// Posts the scheduled reminder when its alarm goes off, and schedules it again after
// the phone restarts (alarms do not survive a restart).
public class ReminderReceiver extends BroadcastReceiver {
    private static final String PREFS = "tarmac_reminder";

    static void store(Context c, String title, String text) {
        c.getSharedPreferences(PREFS, Context.MODE_PRIVATE).edit()
                .putString("title", title).putString("text", text).apply();
    }

    static void storeTime(Context c, long at) {
        c.getSharedPreferences(PREFS, Context.MODE_PRIVATE).edit().putLong("at", at).apply();
    }

    static PendingIntent pending(Context c) {
        Intent i = new Intent(c, ReminderReceiver.class);
        return PendingIntent.getBroadcast(c, 1, i, PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_IMMUTABLE);
    }

    @Override
    public void onReceive(Context c, Intent intent) {
        SharedPreferences p = c.getSharedPreferences(PREFS, Context.MODE_PRIVATE);
        long at = p.getLong("at", 0);
        if (at == 0) return;  // withdrawn by the game
        if (Intent.ACTION_BOOT_COMPLETED.equals(intent.getAction())) {
            if (at > System.currentTimeMillis()) {
                c.getSystemService(AlarmManager.class).set(AlarmManager.RTC_WAKEUP, at, pending(c));
                return;
            }
        }
        Intent open = new Intent(c, TarmacActivity.class);
        PendingIntent tap = PendingIntent.getActivity(c, 0, open, PendingIntent.FLAG_IMMUTABLE);
        Notification n = new Notification.Builder(c, PlatformBridge.CHANNEL_ID)
                .setContentTitle(p.getString("title", ""))
                .setContentText(p.getString("text", ""))
                .setSmallIcon(android.R.drawable.ic_dialog_info)
                .setContentIntent(tap)
                .setAutoCancel(true)
                .build();
        c.getSystemService(NotificationManager.class).notify(1, n);
        storeTime(c, 0);
    }
}
